#pragma once
// What the program knows of itself (the VB App object): its folder, name, title, version and
// command line, and the lookup of the files it keeps in its folder.
//
// The program folder is the executable's folder, unless the environment variable
// SALDOS_PROGRAM_DIR names another. Files that the system names in varying case
// ("qv215tz.ini", "QV215tz.INI") are found there without regard to case.

#include <QString>

namespace platform {

QString ProgramFolder();                       // without a trailing separator
void SetProgramFolder(const QString& folder);  // tests; empty restores the default rule
QString ExeName();                             // App.EXEName: the executable's name, no extension
QString AppTitle();                            // App.Title
int AppMajor();
int AppMinor();
int AppRevision();

// Command$: the program's arguments joined by blanks (set by main from argv).
QString CommandLineText();
void SetCommandLineText(const QString& text);

// The path of `name` inside `folder`: the existing entry whose name matches without regard to
// case, or folder + "/" + name as given when none exists. `name` may hold sub-folders.
QString FindFileIgnoringCase(const QString& folder, const QString& name);
// The same inside the program folder.
QString ProgramFile(const QString& name);

}  // namespace platform
