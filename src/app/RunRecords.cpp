/*
 * Decides between no record keeper, a keeper with nothing to save to, and a keeper filled from a
 * file that also gets each new result. The path is chosen first, then checked against the run's
 * other files, and only then read, so a refused file is not opened as records.
 */
#include "app/RunRecords.h"

#include "app/OutputPaths.h"
#include "app/RecordsFile.h"
#include "core/Log.h"
#include "core/PrintableText.h"

std::optional<RunRecords> openRunRecords(const RunOptions& options)
{
    RunRecords run;
    if (options.benchmark != BenchmarkMode::Off || !options.replayPath.empty())
        return run;
    const bool named = !options.recordsPath.empty();
    const std::string path = named ? options.recordsPath : defaultRecordsPath();
    if (path.empty()) {
        run.keeper.emplace(PlayerRecords{}, nullptr); // no home to keep them in: shown, not saved
        return run;
    }
    if (const std::string why = refusedRecords(options, path); !why.empty()) {
        if (named) {
            core::printLine("ERROR: " + why);
            return std::nullopt;
        }
        core::printLine(why + "; the game plays on without saving records");
        run.keeper.emplace(PlayerRecords{}, nullptr);
        return run;
    }
    LoadedRecords loaded = loadRecords(path);
    if (!loaded.notice.empty())
        core::printLine(loaded.notice);
    RecordKeeper::Save save;
    if (loaded.usable) {
        // path is captured by copy because this function object lives on in the keeper after the
        // call returns. An unusable file leaves save empty.
        save = [path](const GameResult& result) {
            RecordsUpdate update = addToRecordsFile(path, result);
            if (!update.error.empty())
                update.error = "in '" + core::printableText(path) + "': " + update.error;
            return update;
        };
    }
    run.keeper.emplace(loaded.records, std::move(save));
    return run;
}
