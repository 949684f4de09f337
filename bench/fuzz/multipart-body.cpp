// A multipart/form-data request as the cloud emulator receives it (the avatar upload): the
// first line of the input is the Content-Type header, the rest the body, both raw bytes.
#include "FuzzInput.h"
#include "MultipartParser.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzInput::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = FuzzInput::bytes(data, size);
    const qsizetype newline = input.indexOf('\n');
    const QByteArray contentType = newline < 0 ? input : input.left(newline);
    const QByteArray body = newline < 0 ? QByteArray() : input.mid(newline + 1);

    (void)MultipartParser::boundary(contentType);
    QList<MultipartParser::Part> parts;
    (void)MultipartParser::parse(contentType, body, parts);
    qsizetype total = 0;
    for (const MultipartParser::Part &part : std::as_const(parts))
        total += part.data.size();
    FuzzInput::require(total <= body.size(), "the parts lie within the body");
    return 0;
}
