#pragma once

#include "platform/text_file.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QTest>

#include <algorithm>
#include <array>
#include <limits>

// A device that takes the first `capacity` bytes written to it and refuses
// the rest, as a disk does that fills up: the write that reaches the limit
// is taken in part, without a reason, and every write after it fails with
// "No space left on device". What it took is kept, and goes on to `into`
// where one is given (a save file, say), so that a writer's content cut
// short reaches the real file it would have replaced.
class FailAfterDevice final : public QIODevice
{
public:
    explicit FailAfterDevice(qint64 capacity, QIODevice *into = nullptr)
        : m_capacity(capacity), m_into(into)
    {
    }

    const QByteArray &taken() const { return m_taken; }
    // Whether a write was refused.
    bool failed() const { return m_failed; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        const qint64 room = m_capacity - m_taken.size();
        if (size > 0 && room <= 0) {
            m_failed = true;
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        const qint64 taking = std::min(size, room);
        if (m_into && m_into->write(data, taking) != taking) {
            m_failed = true;
            setErrorString(m_into->errorString());
            return -1;
        }
        m_taken.append(data, taking);
        if (taking < size)
            m_failed = true;
        return taking;
    }

private:
    qint64 m_capacity;
    QIODevice *m_into;
    QByteArray m_taken;
    bool m_failed = false;
};

// Where a write is cut short, as bytes taken: nothing, the first byte
// alone, a part from inside and all but the last byte, counted back from the
// end of the whole content where negative (see capacityFor), and a point
// past the end, where the device takes everything, which shows that the
// bytes do reach the file.
struct CutShort
{
    const char *name;
    qint64 taken;
};

inline const std::array<CutShort, 5> &cutShortPoints()
{
    static const std::array<CutShort, 5> points{{
        {"nothing taken", 0},
        {"the first byte", 1},
        {"a part from inside", 37},
        {"all but the last byte", -1},
        {"not cut", std::numeric_limits<qint64>::max()},
    }};
    return points;
}

// The table of those points, in a column "taken".
inline void addCutShortRows()
{
    QTest::addColumn<qint64>("taken");
    for (const CutShort &point : cutShortPoints())
        QTest::newRow(point.name) << point.taken;
}

inline qint64 capacityFor(qint64 taken, qint64 wholeSize)
{
    return taken >= 0 ? taken : wholeSize + taken;
}

// Replaces the file at path as the writers do (TextFile::saveWhole), with
// the writer's device cut short after capacity bytes.
inline bool saveCutShort(const QString &path, qint64 capacity,
                         const Scrivolt::TextFile::ContentWriter &write, QString *error)
{
    return Scrivolt::TextFile::saveWhole(
        path,
        [&](QIODevice *file, QString *why) {
            FailAfterDevice device(capacity, file);
            device.open(QIODevice::WriteOnly);
            return write(&device, why);
        },
        error);
}
