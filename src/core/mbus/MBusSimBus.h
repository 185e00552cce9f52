#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// A simulated M-Bus line with meters that answer the master's link-layer frames, and the
// gateway's analyzer mode in front of it. The simulator program and the scan tests share it.
class MBusSimBus {
public:
    struct Meter {
        quint8 primary = 0;
        quint32 identification = 0;  // BCD, as sent
        quint16 manufacturer = 0;
        quint8 version = 0;
        quint8 medium = 0;
        QList<QByteArray> telegrams;  // answered in turn to REQ_UD2
        int next = 0;
        bool selected = false;
    };

    // A meter from telegram text: one long frame per line in hex (blank lines and lines
    // starting with # ignored); the header fields come from the first telegram.
    static std::optional<Meter> meterFromText(const QByteArray &text, QString *error = nullptr);
    // A meter answering with one telegram built from the given records, ending in 1F when
    // `more` (for tests).
    static Meter makeMeter(quint8 primary, quint32 identification, const QList<QByteArray> &recordBlocks,
                           quint16 manufacturer = 0x0442, quint8 medium = 7);

    void addMeter(const Meter &meter) { m_meters.append(meter); }
    const QList<Meter> &meters() const { return m_meters; }

    enum Outcome { Silent, Answered, Collision };
    struct Reply {
        Outcome outcome = Silent;
        QByteArray bytes;
    };
    // What the line carries back after the master sent `frame`.
    Reply answer(const QByteArray &frame);

    // C fields of every REQ_UD2 seen, in order (to check the frame count bit).
    const QList<quint8> &reqUd2CFields() const { return m_reqC; }

private:
    QList<int> addressed(quint8 address) const;
    QList<Meter> m_meters;
    QList<quint8> m_reqC;
};

// The gateway in analyzer mode in front of a simulated line: the three text commands, the
// serial-setting frame, and M-Bus frames forwarded while the mode is on ("NO_SLAVE" LF CR
// when a selection finds no meter).
class MBusSimGateway {
public:
    explicit MBusSimGateway(MBusSimBus *bus) : m_bus(bus) {}
    std::optional<QByteArray> handle(const QByteArray &datagram);
    bool analyzerMode() const { return m_analyzer; }
    quint32 baud() const { return m_baud; }
    int parityCode() const { return m_parityCode; }
    int framesForwarded() const { return m_forwarded; }

private:
    MBusSimBus *m_bus;
    bool m_analyzer = false;
    quint32 m_baud = 0;
    int m_parityCode = -1;
    int m_forwarded = 0;
};
