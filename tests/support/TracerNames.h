#pragma once

#include "classes/Stack.h"

#include <QStringList>

// The names of the traced calls on a stack, bottom first.
inline QStringList namesOnStack(const Stack &stack)
{
    QStringList names;
    for (const StackNode *node = stack.top(); node; node = node->next.get())
        names.prepend(node->data.FunctionName());
    return names;
}
