// Process.cpp - runProgram over CreateProcessW: three pipes, a thread for each output that reads
// it as it comes (so no pipe fills up while another is waited on) and one that writes the input,
// the program waited for until its time limit, past which it is ended, then the exit code; and
// the process's resident memory, its working set.
#include "platform/Process.h"

#include <windows.h>
// After windows.h, whose types it uses.
#include <psapi.h>

#include <thread>

#include "SystemText.h"

namespace platform {
namespace {

// A handle closed when it goes.
class OwnedHandle {
  public:
    OwnedHandle() = default;
    ~OwnedHandle() { close(); }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
    HANDLE* put() { return &handle_; }
    HANDLE get() const { return handle_; }
    void close() {
        if (handle_ != nullptr) CloseHandle(handle_);
        handle_ = nullptr;
    }

  private:
    HANDLE handle_ = nullptr;
};

// A pipe whose `childEnd` the child inherits; the other end stays this process's own.
bool openPipe(OwnedHandle& read, OwnedHandle& write, bool childReads) {
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    if (!CreatePipe(read.put(), write.put(), &inherited, 0)) return false;
    HANDLE own = childReads ? write.get() : read.get();
    return SetHandleInformation(own, HANDLE_FLAG_INHERIT, 0) != 0;
}

// One argument as the C runtime of the child splits its command line back into arguments.
std::wstring quoted(const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return argument;
    std::wstring text = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes count double before a quote, which is escaped itself.
        text.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        text += c;
    }
    text.append(backslashes * 2, L'\\');
    return text + L"\"";
}

// True when `name` is `other` as the system compares variable names: without regard to case.
bool sameName(const std::wstring& name, const std::string& other) {
    return CompareStringOrdinal(name.c_str(), -1, detail::widenSystemText(other).c_str(), -1,
                                TRUE) == CSTR_EQUAL;
}

// This process's environment with the caller's variables replacing (or joining) its own and those
// it removes left out, as the block CreateProcessW takes: "name=value" texts, each terminated,
// then one more terminator.
std::wstring environmentBlock(const ProgramSettings& settings) {
    std::wstring block;
    wchar_t* own = GetEnvironmentStringsW();
    for (const wchar_t* entry = own; entry != nullptr && *entry != L'\0';
         entry += wcslen(entry) + 1) {
        std::wstring variable(entry);
        // Entries such as "=C:=C:\" name the current folders of drives: never replaced.
        std::wstring name = variable.substr(0, variable.find(L'=', 1));
        bool replaced = false;
        for (const auto& override : settings.environment)
            replaced = replaced || sameName(name, override.first);
        for (const std::string& removed : settings.removed)
            replaced = replaced || sameName(name, removed);
        if (!replaced) block += variable + L'\0';
    }
    if (own != nullptr) FreeEnvironmentStringsW(own);
    for (const auto& override : settings.environment)
        block += detail::widenSystemText(override.first + "=" + override.second) + L'\0';
    return block + L'\0';
}

void readAll(HANDLE pipe, std::string& text) {
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0)
        text.append(buffer, got);
}

// Writes the whole input, then closes the pipe so the program sees its end; a program that ends
// (or is ended) without reading it all fails the write, which ends the writing.
void writeAll(OwnedHandle& pipe, const std::string& input) {
    size_t written = 0;
    while (written < input.size()) {
        DWORD put = 0;
        DWORD piece = static_cast<DWORD>(std::min<size_t>(input.size() - written, 1 << 16));
        if (!WriteFile(pipe.get(), input.data() + written, piece, &put, nullptr)) break;
        written += put;
    }
    pipe.close();
}

}  // namespace

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const ProgramSettings& settings) {
    ProgramRun run;
    OwnedHandle inRead, inWrite, outRead, outWrite, errRead, errWrite;
    if (!openPipe(inRead, inWrite, true) || !openPipe(outRead, outWrite, false) ||
        !openPipe(errRead, errWrite, false))
        return run;

    std::wstring commandLine = quoted(detail::widenSystemText(program));
    for (const std::string& argument : arguments)
        commandLine += L" " + quoted(detail::widenSystemText(argument));
    std::wstring variables = environmentBlock(settings);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inRead.get();
    startup.hStdOutput = outWrite.get();
    startup.hStdError = errWrite.get();
    PROCESS_INFORMATION child{};
    if (!CreateProcessW(detail::widenSystemText(program).c_str(), commandLine.data(), nullptr,
                        nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW,
                        variables.data(), nullptr, &startup, &child))
        return run;
    run.started = true;
    CloseHandle(child.hThread);
    inRead.close();
    outWrite.close();
    errWrite.close();

    std::thread output(readAll, outRead.get(), std::ref(run.output));
    std::thread errors(readAll, errRead.get(), std::ref(run.errors));
    std::thread writer(writeAll, std::ref(inWrite), std::cref(settings.input));

    const DWORD limit = settings.timeLimitMs != 0 ? settings.timeLimitMs : INFINITE;
    if (WaitForSingleObject(child.hProcess, limit) == WAIT_TIMEOUT) {
        // Out of time: the program is ended; its ends of the pipes close with it.
        TerminateProcess(child.hProcess, 1);
        WaitForSingleObject(child.hProcess, INFINITE);
        run.stopped = true;
    }
    writer.join();
    output.join();
    errors.join();
    DWORD code = 0;
    if (!run.stopped && GetExitCodeProcess(child.hProcess, &code))
        run.exitCode = static_cast<int>(code);
    CloseHandle(child.hProcess);
    return run;
}

size_t residentMemoryBytes() {
    // The working set: the process's pages resident now.
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
    return counters.WorkingSetSize;
}

}  // namespace platform
