#include "Stack.h"

Stack::~Stack()
{
    // Unlink iteratively so that a deep stack cannot overflow the real one.
    while (m_top)
        m_top = std::move(m_top->next);
}

int Stack::depth() const
{
    int n = 0;
    for (const StackNode *node = m_top.get(); node; node = node->next.get())
        ++n;
    return n;
}

void Stack::push(FunctionCallMetaData data) noexcept
{
    try {
        m_top.reset(new StackNode{std::move(m_top), std::move(data)});
    } catch (...) {
        // Tracing must never change what a traced operation does; an entry lost to memory
        // exhaustion is the lesser harm.
    }
}

void Stack::pop() noexcept
{
    if (m_top)
        m_top = std::move(m_top->next);
}
