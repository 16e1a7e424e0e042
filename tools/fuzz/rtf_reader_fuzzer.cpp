// libFuzzer target for the RTF reader: every input must be read without a
// crash, a hang or output larger than the input.
#include "platform/RtfPlainText.h"
#include "platform/RtfReader.h"
#include "platform/RtfWriter.h"

#include <QByteArray>
#include <QTextDocument>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray rtf(reinterpret_cast<const char*>(data), qsizetype(size));
    QTextDocument document;
    RtfReader::read(rtf, &document);
    if (document.characterCount() > qsizetype(size) + 1)
        std::abort();  // the reader grew beyond its input
    // What was read must be writable and read back with the same text.
    const QString text = RtfPlainText::fromDocument(&document);
    QTextDocument copy;
    RtfReader::read(RtfWriter::write(&document), &copy);
    if (RtfPlainText::fromDocument(&copy) != text)
        std::abort();
    return 0;
}
