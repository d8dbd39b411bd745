#pragma once

#include "tavro_platform/async/task.hpp"
#include "tavro_platform/async/worker.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;

// An SQLite database owned by one worker thread. The main loop hands over
// statements, which run one at a time in the order they arrive, and awaits
// their results. Several statements that must stand or fall together go in
// one transaction, which runs as a single job on the worker.
namespace tavro::platform {

using SqlValue = std::variant<std::nullptr_t, std::int64_t, double, std::string>;
using SqlArgs = std::vector<SqlValue>;

class SqlError : public std::runtime_error {
 public:
  SqlError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
  // SQLite's primary result code, or 0 for errors of this layer.
  int code() const noexcept { return code_; }

 private:
  int code_;
};

// One result row, its values addressed by column name.
class SqlRow {
 public:
  SqlRow(std::shared_ptr<const std::vector<std::string>> columns, std::vector<SqlValue> values)
      : columns_(std::move(columns)), values_(std::move(values)) {}

  const SqlValue& operator[](std::string_view column) const;
  bool has(std::string_view column) const;
  bool isNull(std::string_view column) const { return std::holds_alternative<std::nullptr_t>((*this)[column]); }
  // Typed reads; a NULL or a value of another type is an SqlError naming the column.
  std::int64_t integer(std::string_view column) const;
  double real(std::string_view column) const;
  const std::string& text(std::string_view column) const;
  std::optional<std::int64_t> optionalInteger(std::string_view column) const;
  std::optional<std::string> optionalText(std::string_view column) const;

 private:
  std::shared_ptr<const std::vector<std::string>> columns_;
  std::vector<SqlValue> values_;
};

struct SqlChange {
  std::int64_t changes = 0;  // rows changed by the statement
  std::int64_t lastInsertRowid = 0;
};

// The open connection, used only on the worker thread: inside the
// preparation step and inside transactions.
class SqlSession {
 public:
  explicit SqlSession(sqlite3* db);
  ~SqlSession();
  SqlSession(const SqlSession&) = delete;
  SqlSession& operator=(const SqlSession&) = delete;

  std::vector<SqlRow> query(std::string_view sql, const SqlArgs& args = {});
  SqlChange execute(std::string_view sql, const SqlArgs& args = {});
  // Runs statements with no arguments, separated by semicolons.
  void executeScript(std::string_view sql);

 private:
  struct Statement;
  Statement& prepare(std::string_view sql);
  [[noreturn]] void fail(int code) const;

  sqlite3* db_;
  std::map<std::string, std::unique_ptr<Statement>, std::less<>> cache_;
};

class SqlDatabase {
 public:
  // The file is opened (and created when missing) on the worker before the
  // first statement; prepare then runs once there. If opening or prepare
  // fails, every statement fails with that error.
  using Prepare = std::function<void(SqlSession&)>;
  SqlDatabase(std::string path, Prepare prepare);
  ~SqlDatabase();
  SqlDatabase(const SqlDatabase&) = delete;
  SqlDatabase& operator=(const SqlDatabase&) = delete;

  const std::string& path() const { return path_; }

  Task<std::vector<SqlRow>> query(std::string sql, SqlArgs args = {});
  Task<SqlChange> execute(std::string sql, SqlArgs args = {});

  // Runs body(session) inside one transaction on the worker: committed when
  // body returns, rolled back when it throws (the exception then reaches
  // the awaiter). The body must not touch main-loop state.
  template <typename F>
  auto transaction(F body) -> Task<std::invoke_result_t<F&, SqlSession&>> {
    auto connection = connection_;
    return worker_.run([connection, body = std::move(body)](const CancellationToken&) mutable {
      SqlSession& session = connection->session();
      session.execute("BEGIN IMMEDIATE");
      try {
        if constexpr (std::is_void_v<std::invoke_result_t<F&, SqlSession&>>) {
          body(session);
          session.execute("COMMIT");
        } else {
          auto result = body(session);
          session.execute("COMMIT");
          return result;
        }
      } catch (...) {
        rollback(session);
        throw;
      }
    });
  }

  // Ends the worker: the running statement finishes, those not yet started
  // fail with WorkerClosedError, as does everything handed over later.
  Task<> close();
  // Whether no statement waits or runs; a result is on its way to the main
  // loop before this turns true.
  bool idle() const { return worker_.idle(); }

 private:
  // The connection as the worker thread sees it; opened on first use.
  class Connection {
   public:
    Connection(std::string path, Prepare prepare) : path_(std::move(path)), prepare_(std::move(prepare)) {}
    ~Connection();
    SqlSession& session();

   private:
    std::string path_;
    Prepare prepare_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<SqlSession> session_;
    std::exception_ptr openError_;
  };

  static void rollback(SqlSession& session) noexcept;

  std::string path_;
  std::shared_ptr<Connection> connection_;
  Worker worker_;
};

}  // namespace tavro::platform
