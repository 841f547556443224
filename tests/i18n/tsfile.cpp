/*
 * Pulls the entries of a .ts file out in one forward pass of a stream reader. readTs walks the
 * contexts, readContext their messages and readMessage the parts of each entry. A helper is
 * entered with the reader on its element's start tag and leaves it on the matching end tag, so the
 * caller's readNextStartElement goes on to the next sibling.
 */
#include "tsfile.h"

#include <QFile>
#include <QXmlStreamReader>

namespace {

void readTranslation(QXmlStreamReader &xml, TsMessage &message)
{
    message.type = xml.attributes().value(QLatin1String("type")).toString();
    // numerus comes from the message's start tag, so it is known before the translation is reached
    // and decides how to read it.
    if (!message.numerus) {
        // Without IncludeChildElements a nested element inside the text would raise a reader
        // error.
        message.translations << xml.readElementText(QXmlStreamReader::IncludeChildElements);
        return;
    }
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("numerusform"))
            message.translations << xml.readElementText();
        else
            xml.skipCurrentElement();
    }
}

TsMessage readMessage(QXmlStreamReader &xml, const QString &context)
{
    TsMessage message;
    message.context = context;
    message.numerus = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("source"))
            message.source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation"))
            readTranslation(xml, message);
        else
            xml.skipCurrentElement();
    }
    return message;
}

void readContext(QXmlStreamReader &xml, QList<TsMessage> &messages)
{
    QString name;
    while (xml.readNextStartElement()) {
        // The name has to precede the messages, since each one takes the name held at that moment.
        if (xml.name() == QLatin1String("name"))
            name = xml.readElementText();
        else if (xml.name() == QLatin1String("message"))
            messages << readMessage(xml, name);
        else
            xml.skipCurrentElement();
    }
}

} // namespace

QList<TsMessage> readTs(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return {};
    }
    QList<TsMessage> messages;
    QXmlStreamReader xml(&file);
    if (xml.readNextStartElement() && xml.name() == QLatin1String("TS")) {
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("context"))
                readContext(xml, messages);
            else
                xml.skipCurrentElement();
        }
    }
    // Reading stops at the first error; the entries gathered before it are still returned beside
    // the message.
    if (xml.hasError())
        *error = xml.errorString();
    return messages;
}
