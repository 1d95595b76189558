#pragma once
// The activity log on disk: "Save Log" and the exit save to log.dat.

namespace zandrel {

class AppContext;

// File menu "Save Log": the log text plus CR LF into a file the user picks.
void SaveLog(AppContext& app);

// Appends the log text plus CR LF to log.dat in the program's folder.
void SaveLogAtExit(AppContext& app);

}  // namespace zandrel
