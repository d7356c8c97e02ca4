// Feeds arbitrary bytes to the reader of submissions.csv, as an author's
// spreadsheet or editor may leave it, and checks that every record read is
// written back as a line that reads as the same record.
#include "sites/submissions/submission_log.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace Scrivolt;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const SubmissionFile contents = SubmissionLog::parse(bytes);
    if (contents.unreadableLines < 0 || contents.records.size() + contents.unreadableLines >
                                            bytes.count('\n') + bytes.count('\r') + 1)
        std::abort();
    const auto dateOf = [](const Submission &s) { return s.when.toString(u"yyyy-MM-dd HH:mm:ss"); };
    for (const Submission &record : contents.records) {
        const SubmissionFile again =
            SubmissionLog::parse(SubmissionLog::headerLine() + SubmissionLog::recordLine(record));
        if (again.records.size() != 1 || again.unreadableLines != 0)
            std::abort();
        Submission back = again.records.first();
        if (dateOf(back) != dateOf(record))
            std::abort();
        back.when = record.when;
        if (!(back == record))
            std::abort();
    }
    return 0;
}
