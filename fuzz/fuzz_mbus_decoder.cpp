// libFuzzer target: the telegram decoder, the frame assembler of the serial line and the
// simulated line must take any bytes without reading outside them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/mbus/MBusDecoder.h"
#include "core/mbus/MBusFrames.h"
#include "core/mbus/MBusSimBus.h"
#include "core/mbus/MBusTransport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 4096)
        return 0;
    // Each record area in its own buffer, so that AddressSanitizer sees a read past its end.
    std::vector<uchar> area(data, data + size);
    std::vector<MBusDecoder::MBusRecord> records;
    MBusDecoder::decodeRecordsRaw(area.data(), int(area.size()), records);
    const MBusDecoder::Context context;
    int position = 1;
    for (const auto &r : records)
        (void)MBusDecoder::toVariable(area.data(), r, context, position++);

    // The bytes as an answer, and wrapped into a long frame with a correct L field and checksum.
    const QByteArray raw(reinterpret_cast<const char *>(data), int(size));
    TSlave_MBus meter;
    MBusDecoder::decodeTelegram(raw, meter, context);
    if (size <= 240) {
        QByteArray body = QByteArray::fromHex("087272") + QByteArray(12, '\0') + raw;
        QByteArray frame;
        frame.append(char(0x68)).append(char(body.size())).append(char(body.size())).append(char(0x68)).append(body);
        frame.append(char(MBusFrames::checksum(frame, 4, int(frame.size())))).append(char(0x16));
        TSlave_MBus wrapped;
        MBusDecoder::decodeTelegram(frame, wrapped, context);
        (void)MBusDecoder::toJson(wrapped);
    }

    // The serial assembler and the simulated line with the bytes as the master's frames.
    MBusFrameAssembler assembler(20);
    QList<QByteArray> answers;
    assembler.add(raw, 0, answers);
    assembler.idle(100, answers);
    MBusSimBus bus;
    bus.addMeter(MBusSimBus::makeMeter(1, 0x12345678, {QByteArray::fromHex("0C1378563412")}));
    MBusSimGateway gateway(&bus);
    for (const QByteArray &a : answers)
        (void)gateway.handle(a);
    (void)gateway.handle(raw);
    QByteArray hexBytes;
    MBusDecoder::parseHex(raw, hexBytes);
    return 0;
}
