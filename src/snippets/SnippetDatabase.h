#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace plotvane::snippets {

// The snippet table: its name and its thirteen columns in order. Column 10 holds yes or no, `ID` identifies an
// entry, every other column is text.
inline constexpr const char* tableName = "MainDataBase";
inline constexpr int columnCount = 13;
inline constexpr int yesNoColumn = 10;
inline constexpr std::array<const char*, columnCount> columnNames = {
    "ID",
    "Name Of Code",
    "GML Code",
    "Created By",
    "Date Of GML Code Creation",
    "Date This Code Was Added To This Database",
    "Event It's Used In",
    "Game Maker Version",
    "Used Commonly",
    "DLL's That This Code Uses",
    "Is A Registered Version Of Game Maker Required To Use This Code",
    "What Vizizar Is This Code Under",
    "Rating Out Of 10 Where 10 Is Best",
};

// The database window's data settings as stored: where the file is and the two-level command that reads it.
extern const QString connectionString;
extern const QString recordSource;

// The file's name, the same on every system.
extern const QString databaseFileName;

// `name` as an SQL identifier: in double quotes, with every double quote inside doubled.
QString quoteIdentifier(const QString& name);

// Creates the snippet database at `path` with an empty snippet table, and the folder holding it, when the file is
// missing. An existing file is left exactly as it is, whatever it holds. `created` tells which happened. Returns
// false with a message the user can read when something could not be created.
bool createSnippetDatabase(const QString& path, bool* created, QString* error);

} // namespace plotvane::snippets
