/*
 * Holds one compile's blocks and table sections in ordered maps. ParGen.xml is read once, in the
 * constructor. The base and extended blocks are seeded from their reset images.
 */
#include "core/compiler/CompileContext.h"

CompileContext::CompileContext(int type, const QString &projectFolder)
    : m_type(type)
    , m_projectFolder(projectFolder)
    , m_parGen(CompileParGen::read(projectFolder))
{
    m_blocks.emplace(BlockId::Base, ParamBlock::baseReset());
    m_blocks.emplace(BlockId::Extended, ParamBlock::extendedReset());
}

// An absent block is created zeroed on first access, so put32 on any BlockId always has a block to
// write into.
ParamBlock &CompileContext::block(BlockId id)
{
    auto it = m_blocks.find(id);
    if (it == m_blocks.end())
        it = m_blocks.emplace(id, ParamBlock()).first;
    return it->second;
}

void CompileContext::setBlock(BlockId id, const ParamBlock &block)
{
    m_blocks.insert_or_assign(id, block);
}

// Returns an empty array for an absent section, so callers use hasSection() to tell "not built"
// from "built empty".
QByteArray CompileContext::section(Section section) const
{
    auto it = m_sections.find(section);
    return it == m_sections.end() ? QByteArray() : it->second;
}
