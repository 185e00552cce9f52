/*
 * Reads ParGen.xml from the project folder once and layers compile-specific readings over its
 * keys. These are optional integers, the exact "1" switch test and the plus-one address encoding.
 */
#include "core/compiler/CompileParGen.h"

#include "core/shell/IntegerRule.h"

CompileParGen CompileParGen::read(const QString &projectFolder)
{
    return fromKeys(ParGenKeys::read(projectFolder + QLatin1Char('/') + fileName()));
}

CompileParGen CompileParGen::fromKeys(const ParGenKeys &keys)
{
    CompileParGen p;
    p.m_keys = keys;
    return p;
}

std::optional<qint32> CompileParGen::optValue(const QString &key) const
{
    if (!m_keys.has(key))
        return std::nullopt;
    return IntegerRule::toInt32(m_keys.text(key));
}

bool CompileParGen::isOn(const QString &key) const
{
    return m_keys.text(key) == QLatin1String("1");
}

// Example: the switch is "1" and the value is "5", giving 6. A switch that is "0" or missing gives
// 0. So does a value that is missing or fails the integer rule, so 0 never collides with a real
// address 0, which becomes 1.
quint32 CompileParGen::plusOneWhen(const QString &switchKey, const QString &valueKey) const
{
    if (!isOn(switchKey))
        return 0;
    const auto v = optValue(valueKey);
    return v ? quint32(*v) + 1u : 0u;
}
