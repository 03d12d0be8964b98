// Opening store connections (reading and writing where the store lets this user, else reading
// only) and keeping them for the next spooler call of the same thread and process.
#include "platform/spooler/store_connection.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/spooler/full_disk_vfs.h"
#include "platform/spooler/spooler.h"
#include "platform/spooler/sqlite_statement.h"
#include "platform/spooler/store_failure.h"
#include "platform/spooler/store_owner.h"

namespace qv::spooler {

struct StoreConnection {
  std::string path;
  std::thread::id thread;
  pid_t process = 0;
  dev_t device = 0;  // the file it was opened on; a replaced file gets a new connection
  ino_t inode = 0;
  sqlite3* db = nullptr;
  DWORD writeRefusal = ERROR_SUCCESS;
  bool created = false;
  std::uint64_t lastUse = 0;
  bool simulatedFull = false;  // opened on the test's full disk (full_disk_vfs.h)

  ~StoreConnection() {
    // A child's copy of its parent's connection is left alone: its locks and files are the parent's.
    if (db == nullptr) return;
    if (process != ::getpid()) {
      AbandonConnection(db);
      return;
    }
    // Closing removes the WAL files by name: those of a store made anew at the path stay.
    struct stat file {};
    if (::stat(path.c_str(), &file) != 0 || file.st_dev != device || file.st_ino != inode) {
      int keep = 1;
      sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &keep);
    }
    CloseConnection(db);
  }
};

sqlite3* ConnectionLease::db() const { return connection_->db; }
DWORD ConnectionLease::writeRefusal() const { return connection_->writeRefusal; }
bool ConnectionLease::knownCreated() const { return connection_->created; }
void ConnectionLease::setKnownCreated() { connection_->created = true; }

namespace {

constexpr int kBusyTimeoutMs = 30000;
// Idle connections kept open; a process seldom uses more than one store.
constexpr std::size_t kIdleKept = 4;

std::mutex g_poolMutex;
std::uint64_t g_useClock = 0;

std::vector<std::shared_ptr<StoreConnection>>& Pool() {
  static auto* pool = new std::vector<std::shared_ptr<StoreConnection>>();
  return *pool;
}

// Only the pool holds it: no lease is out.
bool IsIdle(const std::shared_ptr<StoreConnection>& connection) { return connection.use_count() == 1; }

void CloseIdleLocked() {
  auto& pool = Pool();
  pool.erase(std::remove_if(pool.begin(), pool.end(), IsIdle), pool.end());
}

void EvictIdleLocked() {
  auto& pool = Pool();
  while (static_cast<std::size_t>(std::count_if(pool.begin(), pool.end(), IsIdle)) > kIdleKept) {
    auto oldest = pool.end();
    for (auto it = pool.begin(); it != pool.end(); ++it)
      if (IsIdle(*it) && (oldest == pool.end() || (*it)->lastUse < (*oldest)->lastUse)) oldest = it;
    pool.erase(oldest);
  }
}

// SQLite's file locks belong to the process: a child must neither use nor inherit an open
// connection, so the idle ones close before fork and the child forgets the rest.
void BeforeFork() {
  g_poolMutex.lock();
  CloseIdleLocked();
}
void AfterForkInParent() { g_poolMutex.unlock(); }
void AfterForkInChild() {
  Pool().clear();
  g_poolMutex.unlock();
}
// Closing the last connection checkpoints the WAL and removes its files.
void CloseIdleAtExit() {
  std::lock_guard lock(g_poolMutex);
  CloseIdleLocked();
}

void InstallProcessHooks() {
  static std::once_flag once;
  std::call_once(once, [] {
    ::pthread_atfork(BeforeFork, AfterForkInParent, AfterForkInChild);
    std::atexit(CloseIdleAtExit);
  });
}

std::string FileUri(const std::string& path, const char* query) {
  std::string uri = "file:";
  for (const unsigned char c : path) {
    if (std::isalnum(c) || std::strchr("/-._~", c) != nullptr) {
      uri += static_cast<char>(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      uri += escaped;
    }
  }
  return uri + "?" + query;
}

// Opens name and reads its schema; *result is SQLITE_OK or why either failed.
sqlite3* OpenAndRead(const std::string& name, int flags, const char* vfs, int* result) {
  sqlite3* db = nullptr;
  *result = sqlite3_open_v2(name.c_str(), &db, flags, vfs);
  if (db == nullptr) return nullptr;
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  if (*result == SQLITE_OK) *result = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  return db;
}

DWORD ReasonOfCreateError(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT: return kStoreFull;
    case EACCES:
    case EPERM:
    case EROFS: return kStoreReadOnly;
    case ENOENT: return ERROR_PATH_NOT_FOUND;  // the folder could not be made
    case ENOTDIR: return kStoreNotAFolder;      // a file stands where a folder of its path should
    default: return ERROR_ACCESS_DENIED;
  }
}

// Opens another user's store for reading only, making no file in it: with the WAL index of the
// owner's running writer when there is one, else the file as it stands (no index to make).
bool OpenForeignDatabase(StoreConnection& connection, DWORD* failure) {
  const std::string& path = connection.path;
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    *failure = errno == ENOENT ? kStoreReadOnly : errno == ENOTDIR ? kStoreNotAFolder : ERROR_ACCESS_DENIED;
    return false;
  }
  const bool writerRunning = ::access((path + "-wal").c_str(), F_OK) == 0;
  int result = SQLITE_OK;
  sqlite3* db = OpenAndRead(FileUri(path, writerRunning ? "mode=ro" : "immutable=1"),
                            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr, &result);
  if (result == SQLITE_OK) {
    connection.db = db;
    connection.writeRefusal = kStoreReadOnly;
    return true;
  }
  *failure = StoreFailureOf(db);
  CloseConnection(db);
  return false;
}

bool OpenDatabase(StoreConnection& connection, const std::string& directory, DWORD* failure) {
  if (IsForeignStore(directory)) return OpenForeignDatabase(connection, failure);
  CreatePrivateDirectories(directory);
  const std::string& path = connection.path;
  // Made before SQLite opens it: its journal and WAL files take the database's mode, and
  // SQLite would create it readable by everyone the umask lets through.
  const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  const int createError = file < 0 ? errno : 0;
  if (file >= 0) ::close(file);
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    // Missing because it could not be made, below a file instead of a folder, or there but out
    // of this user's reach.
    *failure = errno == ENOENT ? ReasonOfCreateError(createError)
               : errno == ENOTDIR ? kStoreNotAFolder
                                  : ERROR_ACCESS_DENIED;
    return false;
  }

  const char* vfs = connection.simulatedFull ? FullDiskVfsName() : nullptr;
  int result = SQLITE_OK;
  sqlite3* db = OpenAndRead(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs, &result);
  if (result == SQLITE_OK) {
    connection.db = db;
    connection.writeRefusal = sqlite3_db_readonly(db, "main") == 1 ? kStoreReadOnly : ERROR_SUCCESS;
    return true;
  }
  const DWORD reason = StoreFailureOf(db);
  CloseConnection(db);
  const int primary = result & 0xFF;
  // A busy store is not one to fall back from: another process is writing it.
  if (reason == kStoreDamaged || primary == SQLITE_BUSY || primary == SQLITE_NOMEM) {
    *failure = reason;
    return false;
  }
  // Reading only, where the WAL index cannot be made (a folder this user may not write, a
  // full disk): first with the index of a running writer, then the file as it stands.
  for (const char* query : {"mode=ro", "immutable=1"}) {
    db = OpenAndRead(FileUri(path, query), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, vfs, &result);
    if (result == SQLITE_OK) {
      connection.db = db;
      connection.writeRefusal = reason == kStoreFull ? kStoreFull : kStoreReadOnly;
      return true;
    }
    const DWORD again = StoreFailureOf(db);
    CloseConnection(db);
    if (again == kStoreDamaged) {
      *failure = again;
      return false;
    }
  }
  *failure = reason;
  return false;
}

}  // namespace

ConnectionLease LeaseConnection(const std::string& directory, DWORD* failure) {
  InstallProcessHooks();
  const std::string path = directory + "/spooler.db";
  const std::thread::id thread = std::this_thread::get_id();
  const pid_t process = ::getpid();
  const bool simulatedFull = TestStoreFull();
  struct stat file {};
  const bool exists = ::stat(path.c_str(), &file) == 0;
  {
    std::lock_guard lock(g_poolMutex);
    auto& pool = Pool();
    for (auto it = pool.begin(); it != pool.end(); ++it) {
      StoreConnection& kept = **it;
      if (kept.path != path || kept.thread != thread) continue;
      if (exists && kept.process == process && kept.device == file.st_dev && kept.inode == file.st_ino &&
          kept.simulatedFull == simulatedFull) {
        kept.lastUse = ++g_useClock;
        return ConnectionLease(*it);
      }
      pool.erase(it);  // the file was removed or replaced since (or the test's disk filled)
      break;
    }
  }
  auto connection = std::make_shared<StoreConnection>();
  connection->path = path;
  connection->thread = thread;
  connection->process = process;
  connection->simulatedFull = simulatedFull;
  if (!OpenDatabase(*connection, directory, failure)) return {};
  if (::stat(path.c_str(), &file) == 0) {
    connection->device = file.st_dev;
    connection->inode = file.st_ino;
  }
  // A store opened for reading only is opened anew on each use: it may have become writable.
  if (connection->writeRefusal == ERROR_SUCCESS) {
    std::lock_guard lock(g_poolMutex);
    connection->lastUse = ++g_useClock;
    Pool().push_back(connection);
    EvictIdleLocked();
  }
  return ConnectionLease(std::move(connection));
}

}  // namespace qv::spooler
