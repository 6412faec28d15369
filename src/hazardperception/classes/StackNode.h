#pragma once

#include "FunctionCallMetaData.h"

#include <memory>

// A node of the singly linked tracer stack.
struct StackNode
{
    std::unique_ptr<StackNode> next;
    FunctionCallMetaData data;
};
