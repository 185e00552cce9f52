#pragma once
#include <QByteArray>
#include <QString>
#include <map>

#include "core/compiler/CompileParGen.h"
#include "core/compiler/Composition.h"
#include "core/compiler/ParamBlock.h"

// The state of one compile: the blocks, the general parameters and the serialised table
// sections. It is built afresh for every compile, so nothing of an earlier compile survives.
class CompileContext {
public:
    CompileContext(int type, const QString &projectFolder);

    int type() const { return m_type; }
    QString projectFolder() const { return m_projectFolder; }
    const CompileParGen &parGen() const { return m_parGen; }

    // A block in its reset image: the base and extended blocks start from theirs, the others
    // from zero until their rule replaces them with setBlock().
    ParamBlock &block(BlockId id);
    void setBlock(BlockId id, const ParamBlock &block);

    // The bytes of a table section, set by whoever builds it.
    void setSection(Section section, const QByteArray &bytes) { m_sections[section] = bytes; }
    bool hasSection(Section section) const { return m_sections.count(section) != 0; }
    QByteArray section(Section section) const;

private:
    int m_type;
    QString m_projectFolder;
    CompileParGen m_parGen;
    std::map<BlockId, ParamBlock> m_blocks;
    std::map<Section, QByteArray> m_sections;
};
