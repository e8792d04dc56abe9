/*
 * Opens the SQLite database and brings it to a usable state: connection settings first, then the
 * tables and indexes that do not exist yet. Ownership is expressed in the foreign keys, so
 * deleting a user removes the rows that hang from it, directly or through conversations and tasks.
 * Settings that belong to the connection are applied on each opening, as SQLite does not store
 * them all in the file.
 */
#include "schema.h"

namespace localbackend {
namespace {

// Deleting a task removes its schedule, and UNIQUE on task_id allows one schedule per task while
// any number may have a NULL task_id. The category references have no delete action, so a category
// cannot be deleted while a task or schedule still points to it.
constexpr const char* schema_sql = R"sql(
CREATE TABLE IF NOT EXISTS users (
  id TEXT PRIMARY KEY,
  email TEXT NOT NULL,
  email_key TEXT NOT NULL UNIQUE,
  name TEXT NOT NULL,
  password_hash TEXT,
  phone TEXT,
  bio TEXT,
  start_time TEXT,
  end_time TEXT,
  onboarding_completed_at TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS access_tokens (
  digest TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  expires_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS access_tokens_by_user ON access_tokens(user_id, expires_at);
CREATE TABLE IF NOT EXISTS refresh_tokens (
  digest TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  expires_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS routines (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  start_time TEXT,
  end_time TEXT,
  kind TEXT NOT NULL,
  days_of_week TEXT NOT NULL,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS routines_by_user ON routines(user_id);
CREATE TABLE IF NOT EXISTS categories (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  color TEXT,
  is_default INTEGER NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS categories_by_user ON categories(user_id);
CREATE TABLE IF NOT EXISTS tasks (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  title TEXT NOT NULL,
  group_name TEXT NOT NULL,
  category_id TEXT REFERENCES categories(id),
  type TEXT NOT NULL,
  estimate INTEGER,
  status TEXT NOT NULL,
  comment TEXT,
  conclusion_date TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS tasks_by_user ON tasks(user_id, created_at);
CREATE TABLE IF NOT EXISTS schedules (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  task_id TEXT UNIQUE REFERENCES tasks(id) ON DELETE CASCADE,
  title TEXT,
  type TEXT,
  category_id TEXT REFERENCES categories(id),
  is_canceled INTEGER NOT NULL DEFAULT 0,
  start_ms INTEGER NOT NULL,
  end_ms INTEGER NOT NULL,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS schedules_by_user ON schedules(user_id, start_ms);
CREATE TABLE IF NOT EXISTS google_links (
  user_id TEXT PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
  reauth_required INTEGER NOT NULL DEFAULT 0,
  selected_calendars TEXT NOT NULL DEFAULT '[]',
  connected_at TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS conversations (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  title TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  activity INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS conversations_by_user ON conversations(user_id, updated_at);
CREATE TABLE IF NOT EXISTS messages (
  id TEXT PRIMARY KEY,
  conversation_id TEXT NOT NULL REFERENCES conversations(id) ON DELETE CASCADE,
  role TEXT NOT NULL,
  content TEXT NOT NULL,
  metadata TEXT,
  created_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS messages_by_conversation ON messages(conversation_id);
CREATE TABLE IF NOT EXISTS draft_commits (
  source_message_id TEXT PRIMARY KEY REFERENCES messages(id) ON DELETE CASCADE,
  answer_message_id TEXT NOT NULL REFERENCES messages(id) ON DELETE CASCADE,
  created_task_ids TEXT NOT NULL
);
)sql";

}  // namespace

connection open_database(const std::string& path) {
  connection db = connection::open(path);
  // SQLite enforces foreign keys per connection and ignores this setting inside a transaction, so
  // it must run here, before any work begins. Without it the cascades would not happen.
  db.execute("PRAGMA foreign_keys = ON");
  // An in-memory database cannot use a write-ahead log. For a file, WAL lets readers go on during
  // a write, and NORMAL syncs less often: a power cut may lose the latest commits but does not
  // corrupt the database.
  if (path != ":memory:") {
    db.execute("PRAGMA journal_mode = WAL");
    db.execute("PRAGMA synchronous = NORMAL");
  }
  // Safe to repeat on each start because the statements skip what exists. For the same reason a
  // column added to the text above does not reach a table already created; that needs its own
  // ALTER TABLE.
  db.execute(schema_sql);
  return db;
}

}  // namespace localbackend
