#pragma once
// A node of the file system as the file classes present it.

#include <cstdint>

class IFSNode;

// Visitor of file-system nodes.
class IFSVisitor
{
public:
    virtual ~IFSVisitor() = default;
    virtual void VisitNode(IFSNode& node) = 0;
};

class IFSNode
{
public:
    virtual ~IFSNode() = default;
    virtual const char* GetName() const = 0;
    virtual int32_t GetSize() = 0;
    virtual void Accept(IFSVisitor& visitor) = 0;
};
