// Diagnostics.cpp - the two message queues and the records ct_diag fills from them, texts cut to
// the records' buffers.
#include "Diagnostics.h"

#include <cstring>

#include "common/BoundedText.h"

namespace halden {

// Keeps client and server messages in two bounded queues under one mutex, so one thread can add
// while another counts or reads. Messages are queued whether or not inline handling has started;
// the flag is merely stored and reported here. Reading does not remove a message: it stays until
// clear empties its queue or newer messages push it out.
void Diagnostics::startInline() {
    std::lock_guard<std::mutex> lock(mutex_);
    inline_ = true;
}

bool Diagnostics::inlineStarted() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return inline_;
}

void Diagnostics::addClient(clientmessage::Kind kind, std::string text) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Making room before adding holds the queue at kMaxKept. The 1001st message drops the oldest,
    // and index 1 then names what was index 2.
    if (client_.size() >= kMaxKept) client_.pop_front();
    client_.push_back({kind, std::move(text)});
}

void Diagnostics::addServer(const ServerMessage& message) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (server_.size() >= kMaxKept) server_.pop_front();
    server_.push_back(message);
}

// The name is kept once and written into a record when get fills it, so messages queued earlier
// show the newest name too.
void Diagnostics::setServerName(std::string name) {
    std::lock_guard<std::mutex> lock(mutex_);
    serverName_ = std::move(name);
}

bool Diagnostics::count(int32_t type, int32_t& count) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (type == HAL_MESSAGE_CLIENT)
        count = static_cast<int32_t>(client_.size());
    else if (type == HAL_MESSAGE_SERVER)
        count = static_cast<int32_t>(server_.size());
    else
        return false;
    return true;
}

// The type alone decides which structure record is taken for, so the caller must pass the one that
// belongs to it.
bool Diagnostics::get(int32_t type, int32_t index, void* record) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (record == nullptr || index < 1) return false;
    size_t position = static_cast<size_t>(index - 1);
    if (type == HAL_MESSAGE_CLIENT) {
        if (position >= client_.size()) return false;
        const ClientEntry& entry = client_[position];
        auto* out = static_cast<HalClientMessage*>(record);
        // Clearing the whole structure first leaves zeros, not the caller's old bytes, in whatever
        // is not set below.
        std::memset(out, 0, sizeof *out);
        out->number = entry.kind.number;
        out->severity = entry.kind.severity;
        out->state = 1;
        out->textLength =
            static_cast<int32_t>(copyBounded(out->text, sizeof out->text, entry.text));
        return true;
    }
    if (type == HAL_MESSAGE_SERVER) {
        if (position >= server_.size()) return false;
        const ServerMessage& entry = server_[position];
        auto* out = static_cast<HalServerMessage*>(record);
        std::memset(out, 0, sizeof *out);
        out->number = entry.number;
        out->state = entry.state;
        out->severity = entry.severity;
        out->line = entry.line;
        out->textLength =
            static_cast<int32_t>(copyBounded(out->text, sizeof out->text, entry.text));
        out->serverLength =
            static_cast<int32_t>(copyBounded(out->server, sizeof out->server, serverName_));
        return true;
    }
    return false;
}

bool Diagnostics::clear(int32_t type) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (type == HAL_MESSAGE_CLIENT)
        client_.clear();
    else if (type == HAL_MESSAGE_SERVER)
        server_.clear();
    else
        return false;
    return true;
}

}  // namespace halden
