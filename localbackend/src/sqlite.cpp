/*
 * Wraps SQLite's C calls so that failures surface as sqlite_error and column values come back as
 * C++ types. A connection prepares statements; the caller binds values by parameter index, then
 * either steps through rows and reads columns, or calls run to drain the statement and get a
 * change count. Statements keep the raw connection handle for error messages and change counts, so
 * they must be used only while that connection is alive.
 */
#include "sqlite.h"

namespace localbackend {

connection connection::open(const std::string& path) {
  sqlite3* db = nullptr;
  // SQLITE_OPEN_NOMUTEX drops SQLite's per-connection lock, so two threads must not use one
  // connection at the same time.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  const int code = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  // Takes ownership before the code is checked: SQLite usually hands back a handle even when
  // opening fails, and the throw below must still close it.
  connection opened(db);
  if (code != SQLITE_OK) {
    throw sqlite_error("cannot open database " + path + ": " +
                       (db ? sqlite3_errmsg(db) : sqlite3_errstr(code)));
  }
  return opened;
}

void connection::execute(std::string_view sql) {
  char* message = nullptr;
  const std::string text(sql);
  if (sqlite3_exec(db_.get(), text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    // Copied first, because the message belongs to SQLite and is freed before the throw.
    std::string reason = message ? message : "unknown error";
    sqlite3_free(message);
    throw sqlite_error(reason);
  }
}

statement connection::prepare(std::string_view sql) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_.get(), sql.data(), static_cast<int>(sql.size()), &stmt, nullptr) !=
      SQLITE_OK) {
    throw sqlite_error(std::string("cannot prepare statement: ") + sqlite3_errmsg(db_.get()));
  }
  return statement(db_.get(), stmt);
}

void statement::check(int code) const {
  if (code != SQLITE_OK) throw sqlite_error(sqlite3_errmsg(db_));
}

statement& statement::bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text during the call, so the caller's string may be
  // gone by the time the statement steps.
  check(sqlite3_bind_text64(stmt_.get(), index, text.data(), text.size(), SQLITE_TRANSIENT,
                            SQLITE_UTF8));
  return *this;
}

statement& statement::bind(int index, std::int64_t number) {
  check(sqlite3_bind_int64(stmt_.get(), index, number));
  return *this;
}

statement& statement::bind(int index, const std::optional<std::string>& text) {
  if (text) return bind(index, std::string_view(*text));
  check(sqlite3_bind_null(stmt_.get(), index));
  return *this;
}

statement& statement::bind(int index, const std::optional<std::int64_t>& number) {
  if (number) return bind(index, *number);
  check(sqlite3_bind_null(stmt_.get(), index));
  return *this;
}

bool statement::step() {
  const int code = sqlite3_step(stmt_.get());
  if (code == SQLITE_ROW) return true;
  if (code == SQLITE_DONE) return false;
  throw sqlite_error(sqlite3_errmsg(db_));
}

int statement::run() {
  while (step()) {
  }
  return sqlite3_changes(db_);
}

bool statement::is_null(int column) const {
  return sqlite3_column_type(stmt_.get(), column) == SQLITE_NULL;
}

std::string statement::text(int column) const { return std::string(text_view(column)); }

std::optional<std::string> statement::optional_text(int column) const {
  if (is_null(column)) return std::nullopt;
  return text(column);
}

std::string_view statement::text_view(int column) const {
  // The text first, then its length: asking for the text may convert the value.
  const auto* data = sqlite3_column_text(stmt_.get(), column);
  const int size = sqlite3_column_bytes(stmt_.get(), column);
  // A NULL column gives a null pointer and so an empty view; only the optional variants tell NULL
  // from "".
  return data ? std::string_view(reinterpret_cast<const char*>(data), static_cast<size_t>(size))
              : std::string_view();
}

std::optional<std::string_view> statement::optional_text_view(int column) const {
  if (is_null(column)) return std::nullopt;
  return text_view(column);
}

std::int64_t statement::integer(int column) const {
  return sqlite3_column_int64(stmt_.get(), column);
}

std::optional<std::int64_t> statement::optional_integer(int column) const {
  if (is_null(column)) return std::nullopt;
  return integer(column);
}

}  // namespace localbackend
