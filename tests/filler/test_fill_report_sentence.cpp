#include "filler/fill_report_sentence.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace Scrivolt;

// The status line's sentence for what the fills of a page load wrote.
class TestFillReportSentence : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sentence_data();
    void sentence();
    void formsLeft_data();
    void formsLeft();
};

void TestFillReportSentence::sentence_data()
{
    QTest::addColumn<int>("boxes");
    QTest::addColumn<QStringList>("editors");
    QTest::addColumn<QStringList>("editorsNotFilled");
    QTest::addColumn<int>("remembered");
    QTest::addColumn<QString>("expected");

    const QString rich = u"rich-text editor"_s;
    QTest::newRow("nothing written, nothing said")
        << 0 << QStringList() << QStringList() << 0 << QString();
    QTest::newRow("one box") << 1 << QStringList() << QStringList() << 0
                             << u"Filled 1 box from 'Spring'"_s;
    QTest::newRow("boxes, some as on the last visit")
        << 5 << QStringList() << QStringList() << 2
        << u"Filled 5 boxes from 'Spring' (2 as on your last visit)"_s;
    QTest::newRow("a named editor") << 0 << QStringList{u"Quill"_s} << QStringList() << 0
                                    << u"Filled the Quill editor from 'Spring'"_s;
    QTest::newRow("an unnamed editor and boxes")
        << 3 << QStringList{QString()} << QStringList() << 0
        << u"Filled 3 boxes and a rich-text editor from 'Spring'"_s;
    QTest::newRow("editors named once each")
        << 2 << QStringList{u"Quill"_s, rich, u"Quill"_s} << QStringList() << 0
        << u"Filled 2 boxes and 3 editors (Quill, rich-text) from 'Spring'"_s;
    QTest::newRow("only an editor left alone")
        << 0 << QStringList() << QStringList{rich} << 0
        << u"Nothing filled from 'Spring'; a rich-text editor was not filled: paste the "
           "article into it"_s;
    QTest::newRow("a named editor left alone")
        << 4 << QStringList() << QStringList{u"Trix"_s} << 0
        << u"Filled 4 boxes from 'Spring'; the Trix editor was not filled: paste the "
           "article into it"_s;
    QTest::newRow("editors left alone, counted by name")
        << 1 << QStringList() << QStringList{rich, u"Trix"_s, rich, u"Slate"_s} << 1
        << u"Filled 1 box from 'Spring' (1 as on your last visit); 2 rich-text editors, the "
           "Trix editor and the Slate editor were not filled: paste the article into them"_s;
    QTest::newRow("two of one named editor left alone")
        << 0 << QStringList{u"Quill"_s} << QStringList{u"Trix"_s, u"Trix"_s} << 0
        << u"Filled the Quill editor from 'Spring'; 2 Trix editors were not filled: paste the "
           "article into them"_s;
}

void TestFillReportSentence::sentence()
{
    QFETCH(int, boxes);
    QFETCH(QStringList, editors);
    QFETCH(QStringList, editorsNotFilled);
    QFETCH(int, remembered);
    QFETCH(QString, expected);

    FillReport report;
    report.boxes = boxes;
    report.editors = editors;
    report.editorsNotFilled = editorsNotFilled;
    report.remembered = remembered;
    QCOMPARE(fillReportSentence(report, u"Spring"_s), expected);
}

// The forms left without the author's log-in, as they send to another site,
// are named after everything else, even when nothing was filled.
void TestFillReportSentence::formsLeft_data()
{
    QTest::addColumn<int>("boxes");
    QTest::addColumn<QStringList>("editorsNotFilled");
    QTest::addColumn<QStringList>("formsLeft");
    QTest::addColumn<QString>("expected");

    QTest::newRow("nothing filled, one form left")
        << 0 << QStringList() << QStringList{u"https://id.example"_s}
        << u"Nothing filled from 'Spring'; the log-in of the form that sends to "
           "https://id.example was left for you"_s;
    QTest::newRow("after an editor left, three forms")
        << 2 << QStringList{u"Trix"_s}
        << QStringList{u"https://a.example"_s, u"http://b.example:8080"_s, u"javascript:"_s}
        << u"Filled 2 boxes from 'Spring'; the Trix editor was not filled: paste the article "
           "into it; the log-ins of the forms that send to https://a.example, "
           "http://b.example:8080 and javascript: were left for you"_s;
}

void TestFillReportSentence::formsLeft()
{
    QFETCH(int, boxes);
    QFETCH(QStringList, editorsNotFilled);
    QFETCH(QStringList, formsLeft);
    QFETCH(QString, expected);

    FillReport report;
    report.boxes = boxes;
    report.editorsNotFilled = editorsNotFilled;
    report.formsLeft = formsLeft;
    QCOMPARE(fillReportSentence(report, u"Spring"_s), expected);
}

QTEST_GUILESS_MAIN(TestFillReportSentence)
#include "test_fill_report_sentence.moc"
