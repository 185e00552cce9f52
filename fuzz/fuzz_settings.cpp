// libFuzzer target: the settings file. Any bytes give settings (each one read on its own, the
// default where it cannot be), and what is saved from them reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/shell/Settings.h"

namespace {

bool same(const Settings &a, const Settings &b)
{
    return a.projectName == b.projectName && a.ipAddress == b.ipAddress && a.language == b.language
           && a.internetEnabled == b.internetEnabled && a.updateCheck == b.updateCheck
           && a.enterJumpsToNextField == b.enterJumpsToNextField && a.doubleClickAutoSize == b.doubleClickAutoSize;
}

// XML 1.0 cannot carry most control characters or lone surrogates; a text holding one
// cannot round-trip, whatever the writer does.
bool writable(const QString &text)
{
    for (QChar c : text) {
        if ((c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            || c.isSurrogate() || c.unicode() >= 0xFFFE || c == QLatin1Char('\r'))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 65536)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const Settings s = Settings::fromXml(bytes);
    if (writable(s.projectName) && writable(s.ipAddress) && writable(s.language)) {
        const Settings again = Settings::fromXml(s.toXml());
        if (!same(s, again))
            std::abort();
    }
    return 0;
}
