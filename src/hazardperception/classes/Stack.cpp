#include "Stack.h"

Stack::~Stack()
{
    // Unlink iteratively so that a deep stack cannot overflow the real one.
    while (m_top)
        m_top = std::move(m_top->next);
    while (m_spare)
        m_spare = std::move(m_spare->next);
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
        if (m_spare) {
            std::unique_ptr<StackNode> node = std::move(m_spare);
            m_spare = std::move(node->next);
            --m_spareCount;
            node->data = std::move(data);
            node->next = std::move(m_top);
            m_top = std::move(node);
            return;
        }
        m_top.reset(new StackNode{std::move(m_top), std::move(data)});
    } catch (...) {
        // Tracing must never change what a traced operation does; an entry lost to memory
        // exhaustion is the lesser harm.
    }
}

void Stack::pop() noexcept
{
    if (!m_top)
        return;
    std::unique_ptr<StackNode> node = std::move(m_top);
    m_top = std::move(node->next);
    if (m_spareCount < SPARE_NODES) {
        node->data.setParams({}); // a spare must not keep what the call was given alive
        node->next = std::move(m_spare);
        m_spare = std::move(node);
        ++m_spareCount;
    }
}
