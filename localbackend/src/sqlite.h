#pragma once
// A thin RAII layer over SQLite: one connection, prepared statements with bound values.
// SQLite failures are not part of normal operation (the schema and the statements are ours), so
// they throw sqlite_error; the request's transaction is then rolled back and answered with 500.

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace localbackend {

class sqlite_error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class statement;

class connection {
 public:
  // Opens (or creates) the database file; ":memory:" gives a private in-memory database.
  static connection open(const std::string& path);

  void execute(std::string_view sql);  // one or more statements without parameters
  statement prepare(std::string_view sql);
  sqlite3* handle() const { return db_.get(); }

 private:
  struct closer {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
  };
  explicit connection(sqlite3* db) : db_(db) {}
  std::unique_ptr<sqlite3, closer> db_;
};

class statement {
 public:
  statement& bind(int index, std::string_view text);
  statement& bind(int index, const std::string& text) {
    return bind(index, std::string_view(text));
  }
  statement& bind(int index, const char* text) { return bind(index, std::string_view(text)); }
  statement& bind(int index, std::int64_t number);
  statement& bind(int index, int number) { return bind(index, std::int64_t{number}); }
  statement& bind(int index, bool flag) { return bind(index, std::int64_t{flag ? 1 : 0}); }
  statement& bind(int index, const std::optional<std::string>& text);
  statement& bind(int index, const std::optional<std::int64_t>& number);

  // Advances to the next row; false when there is none.
  bool step();
  // Runs a statement that yields no rows; answers the number of changed rows.
  int run();

  bool is_null(int column) const;
  std::string text(int column) const;
  std::optional<std::string> optional_text(int column) const;
  // The column's text in place, valid until the next step: for writing a row out without a copy.
  std::string_view text_view(int column) const;
  std::optional<std::string_view> optional_text_view(int column) const;
  std::int64_t integer(int column) const;
  std::optional<std::int64_t> optional_integer(int column) const;

 private:
  friend class connection;
  struct finalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
  };
  statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
  void check(int code) const;
  sqlite3* db_;
  std::unique_ptr<sqlite3_stmt, finalizer> stmt_;
};

}  // namespace localbackend
