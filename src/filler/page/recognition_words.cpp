#include "filler/page/recognition_words.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace Scrivolt {

const QByteArray &recognitionWordsJson()
{
    static const QByteArray json = [] {
        QJsonObject languages;
        const QDir folder(u":/filler/words"_s);
        for (const QFileInfo &entry : folder.entryInfoList({u"*.json"_s}, QDir::Files)) {
            QFile file(entry.filePath());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QJsonDocument table = QJsonDocument::fromJson(file.readAll());
            if (table.isObject())
                languages.insert(entry.completeBaseName(), table.object());
        }
        return QJsonDocument(languages).toJson(QJsonDocument::Compact);
    }();
    return json;
}

} // namespace Scrivolt
