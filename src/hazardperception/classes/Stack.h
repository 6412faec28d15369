#pragma once

#include "StackNode.h"

#include <memory>

// Singly linked stack with constant-time push and pop; neither ever throws. Popped nodes are
// kept for the next pushes, since traced calls come and go thousands of times a second.
class Stack
{
public:
    Stack() = default;
    ~Stack();
    Stack(const Stack &) = delete;
    Stack &operator=(const Stack &) = delete;

    bool isEmpty() const { return !m_top; }
    const StackNode *top() const { return m_top.get(); }
    int depth() const;

    void push(FunctionCallMetaData data) noexcept;
    void pop() noexcept;

private:
    static constexpr int SPARE_NODES = 32;

    std::unique_ptr<StackNode> m_top;
    std::unique_ptr<StackNode> m_spare;
    int m_spareCount = 0;
};
