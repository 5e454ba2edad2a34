// SResourceSource.cpp - one resource library or module of a collection: its loading by file name
// beside the collection, and its strings, HTML texts and byte resources.
#include <cstring>
#include <memory>
#include <new>

#include "morlib/Assert.h"
#include "morlib/CSharedLibrary.h"
#include "morlib/MBCSCodeSetConverter.h"
#include "morlib/Paths.h"
#include "morlib/SResManager.h"

namespace MorlibKQ500 {
namespace {

// Wraps one module handle, either borrowed through initFromModule or loaded and owned through
// load, and reads resources by number from it. Only one of the two may succeed, once per object,
// which initialised_ enforces. The readers return false when there is no module or no such
// resource, and the collection takes that as the sign to try its module instead.
constexpr const char* kLibraryExtension = ".dll";
constexpr const char* kInitialisedTwice = "ResourceSource is being initialized twice.";

}  // namespace

// A borrowed module belongs to whoever passed it in and is left loaded.
SResourceSource::~SResourceSource() {
    if (module_ != nullptr && ownsModule_) platform::freeLibrary(module_);
}

bool SResourceSource::initFromModule(platform::ModuleHandle module) {
    MORLIB_ASSERT_TEXT_MSG(!initialised_, "!m_bInitialized", kInitialisedTwice);
    if (initialised_) return false;
    module_ = module;
    ownsModule_ = false;
    initialised_ = true;
    return true;
}

// A failed load leaves initialised_ false, so the same object may be loaded again; language_ is
// set even then.
bool SResourceSource::load(const SAnsiString& fileName, const SAnsiString& directory,
                           const SAnsiString& language) {
    MORLIB_ASSERT_TEXT_MSG(!initialised_, "!m_bInitialized", kInitialisedTwice);
    if (initialised_) return false;
    language_ = language;
    SAnsiString path = CSharedLibrary::DllName2FileName(
        makePath(nullptr, directory.c_str(), fileName.c_str(), kLibraryExtension));
    module_ = platform::loadLibrary(path.c_str());
    // Both flags follow the handle: null clears them, anything else marks the source as ready and
    // the module as its own.
    ownsModule_ = initialised_ = module_ != nullptr;
    return initialised_;
}

bool SResourceSource::getString(uint32_t id, SAnsiString& out) const {
    if (module_ == nullptr) return false;
    char buffer[kMaxResStringLength + 1] = {};
    size_t length = platform::loadString(module_, id, buffer, sizeof buffer);
    // A length of 0 counts as not found, so an empty string also sends the caller on to the
    // module.
    if (length == 0) return false;
    // A text that reaches the limit is reported but still returned.
    MORLIB_ASSERT_TEXT(length < kMaxResStringLength, "nResult < MaxResStringLength");
    out = SAnsiString(buffer);
    return true;
}

bool SResourceSource::getHtml(uint32_t id, SAnsiString& out) const {
    if (module_ == nullptr) return false;
    const platform::BinaryResource* resource =
        platform::findBinary(module_, platform::ResourceType::numbered(platform::kHtmlResourceType), id);
    if (resource == nullptr) return false;
    MORLIB_ASSERT_TEXT(resource->size > 0, "dwResSize > 0");
    if (resource->size == 0) return false;
    // The resource's bytes are not terminated: a copy with a terminator is converted.
    std::unique_ptr<char[]> text(new (std::nothrow) char[size_t{resource->size} + 1]);
    // On this and the earlier failures `out` keeps its previous value, unlike in getBinary.
    if (text == nullptr) return false;
    std::memcpy(text.get(), resource->bytes, resource->size);
    text[resource->size] = '\0';
    out = MBCSCodeSetConverter(text.get(), kEncodingUtf8);
    return true;
}

bool SResourceSource::getBinary(uint32_t id, platform::ResourceType type, SSimpleBuffer& out) const {
    // Lets go of the old contents first, so the append below fills a fresh block and cannot extend
    // old data or touch a block shared with another buffer.
    out.attach(g_emptyBufferData());
    if (module_ == nullptr) return false;
    const platform::BinaryResource* resource = platform::findBinary(module_, type, id);
    if (resource == nullptr) return false;
    // A resource of size 0 succeeds with an empty buffer, because append accepts zero bytes;
    // getHtml treats the same case as a failure.
    return out.append(resource->bytes, resource->size);
}

}  // namespace MorlibKQ500
