// haldenctl.cpp - builds Halden servers from the command line, for the sample server of
// scripts/make-sample: a server's folder (with its character set) and interfaces entry,
// databases, logins (the password read from standard input, never from the command line), and
// SQL files run as sa.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "server/InterfacesFile.h"
#include "server/ServerDirectory.h"
#include "server/Session.h"
#include "server/SqlBatch.h"
#include "values/CharacterSet.h"

using namespace halden;

namespace {

// Exit status 2 tells a call that was put wrongly from one that was tried and failed, for which
// fail() gives 1.
int usage() {
    std::cerr
        << "usage: haldenctl create-server NAME DIRECTORY [CHARSET]   (a code page; 1252)\n"
           "       haldenctl create-database SERVER DATABASE\n"
           "       haldenctl add-login SERVER LOGIN [DEFAULT-DATABASE]   (password on stdin)\n"
           "       haldenctl run SERVER DATABASE FILE   (batches end at lines \"go\")\n";
    return 2;
}

// Returns the exit status, so that a caller can report and leave in one statement, as in "return
// fail(error)".
int fail(const std::string& text) {
    std::cerr << "haldenctl: " << text << "\n";
    return 1;
}

// Two things must hold: the name resolves to a directory, and the server there has its master.
// `server` is replaced before the second test, so after a false answer it may already point at the
// directory found.
bool serverNamed(const std::string& name, ServerDirectory& server) {
    std::string directory;
    if (!findServerDirectory(name, directory)) return false;
    server = ServerDirectory(directory);
    return server.hasMaster();
}

// Takes one to five decimal digits and nothing else, so signs and blanks are refused. The length
// limit also keeps std::stoi in range, as the largest value it can meet is 99999. Whether the
// number is a code page with a converter is not asked here.
bool readCharacterSet(const std::string& text, int32_t& characterSet) {
    if (text.empty() || text.size() > 5 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    characterSet = std::stoi(text);
    return true;
}

// The batches of a file: the text between lines that hold "go" alone.
std::vector<std::string> batchesOf(std::istream& file) {
    // Starts with one empty batch so that back() is valid from the first line on, even in a file
    // without any "go".
    std::vector<std::string> batches(1);
    std::string line;
    while (std::getline(file, line)) {
        // The trimming works on a copy, as the line itself must enter the batch with its
        // indentation. Taking off '\r' lets "go" match in files with CRLF line ends. On a blank
        // line both searches find nothing: the first erase empties the word and the second has
        // nothing left to do.
        std::string word = line;
        word.erase(0, word.find_first_not_of(" \t\r"));
        word.erase(word.find_last_not_of(" \t\r") + 1);
        // Only these two spellings end a batch; "Go" or "go 5" stays in the text as SQL.
        if (word == "go" || word == "GO") {
            batches.emplace_back();
            continue;
        }
        batches.back() += line + "\n";
    }
    return batches;
}

// Runs the batches in file order in one session and stops at the first that fails, so later
// batches may rely on what earlier ones did. The session and each batch report into the same
// `messages`, whose last entry becomes the error text.
int run(const ServerDirectory& server, const std::string& database, const std::string& path) {
    std::ifstream file(path);
    if (!file) return fail("cannot read " + path);
    CollectedMessages messages;
    std::unique_ptr<Session> session = Session::openInternal(server, database, messages);
    if (session == nullptr)
        return fail(messages.messages.empty() ? "cannot open " + database
                                              : messages.messages.back().text);
    for (const std::string& batch : batchesOf(file)) {
        // Blank batches are passed over. A file that ends in "go" always yields one, as batchesOf
        // opens a new batch after each separator.
        if (batch.find_first_not_of(" \t\r\n") == std::string::npos) continue;
        SqlBatch results(*session, batch, messages);
        // A batch passes only once its results have been read to the end.
        if (readToEnd(results)) continue;
        std::string text =
            messages.messages.empty() ? "the batch failed" : messages.messages.back().text;
        return fail(path + ": " + text + "\nin the batch:\n" + batch);
    }
    return 0;
}

}  // namespace

// create-server is handled before the lookup because its server has no interfaces entry yet. The
// other commands name an existing server in args[1], so an unknown server is reported before an
// unknown command is.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return usage();
    const std::string& command = args[0];
    std::string error;
    if (command == "create-server" && (args.size() == 3 || args.size() == 4)) {
        int32_t characterSet = kDefaultServerCharacterSet;
        if (args.size() == 4 && !readCharacterSet(args[3], characterSet))
            return fail("'" + args[3] + "' is no code page; a character set is one, as 1252");
        // The || keeps the order: the entry is written only after the folder has been created, and
        // `error` holds the text of whichever step failed.
        if (!ServerDirectory::create(args[2], error, characterSet) ||
            !registerServer(args[1], args[2], error))
            return fail(error);
        return 0;
    }
    ServerDirectory server("");
    if (args.size() < 3) return usage();
    if (!serverNamed(args[1], server))
        return fail("no server '" + args[1] + "' in " + interfacesFilePath());
    if (command == "create-database" && args.size() == 3)
        return server.createDatabase(args[2], error) ? 0 : fail(error);
    if (command == "add-login" && (args.size() == 3 || args.size() == 4)) {
        std::string password;
        std::getline(std::cin, password);
        std::string database = args.size() == 4 ? args[3] : "";
        int32_t suid = 0;
        // addLogin comes first because it fills in the suid that addUser ties to the default
        // database. Without a database argument no user is added.
        if (!server.addLogin(args[2], password, database, error, &suid)) return fail(error);
        if (!database.empty() && !server.addUser(database, suid, args[2], error))
            return fail(error);
        return 0;
    }
    if (command == "run" && args.size() == 4) return run(server, args[2], args[3]);
    return usage();
}
