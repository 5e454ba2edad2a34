// ServerDirectory.h - one server on disk: its folder with master.db (the logins and the list of
// databases) and one SQLite file per database.
#pragma once

#include <cstdint>
#include <string>

namespace halden {

struct LoginRecord {
    int32_t suid = 0;
    std::string name;
    std::string defaultDatabase;  // empty when the login has none
};

struct DatabaseRecord {
    int32_t dbid = 0;
    std::string name;
    int32_t ownerSuid = 0;
};

class ServerDirectory {
  public:
    explicit ServerDirectory(std::string path) : path_(std::move(path)) {}

    // Makes the folder and master.db with its catalog when they are missing. master holds the
    // login "sa" (the system administrator, suid 1) without a usable password until one is set,
    // and the server's character set (a Windows code page), kept from its creation on.
    static bool create(const std::string& path, std::string& error, int32_t characterSet = 1252);
    // The character set its texts are kept in, in which declared lengths count bytes.
    int32_t characterSet() const;

    const std::string& path() const { return path_; }
    std::string masterFile() const;
    // The file of a database; the name must be a valid database name.
    std::string databaseFile(const std::string& name) const;
    bool hasMaster() const;

    // A login with a salted hash of its password; the default database may be empty, else it
    // must exist. Its suid goes to `suid` when given.
    bool addLogin(const std::string& name, const std::string& password,
                  const std::string& defaultDatabase, std::string& error,
                  int32_t* suid = nullptr) const;
    bool setPassword(const std::string& name, const std::string& password,
                     std::string& error) const;
    // Makes a login a user of a database by its name, in the public group.
    bool addUser(const std::string& database, int32_t suid, const std::string& name,
                 std::string& error) const;
    // Adds the database to master's list and creates its file with its catalog, owned by the
    // login `ownerSuid` (its dbo).
    bool createDatabase(const std::string& name, std::string& error, int32_t ownerSuid = 1) const;

    // False for an unknown login or a wrong password, without saying which.
    bool checkLogin(const std::string& name, const std::string& password, LoginRecord& login) const;
    bool findDatabase(const std::string& name, DatabaseRecord& database) const;
    bool findLogin(const std::string& name, LoginRecord& login) const;

    // Database names are names of files here: letters, digits and '_', not starting with a
    // digit, at most 30 characters.
    static bool isValidDatabaseName(const std::string& name);

    static constexpr const char* kMasterName = "master";

  private:
    std::string path_;
};

}  // namespace halden
