#pragma once

#include "sqlite.h"

namespace localbackend {

// Opens the database and creates the tables that are missing.
connection open_database(const std::string& path);

}  // namespace localbackend
