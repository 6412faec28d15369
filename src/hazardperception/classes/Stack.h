#pragma once

#include "StackNode.h"

#include <memory>

// Singly linked stack with constant-time push and pop; neither ever throws.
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
    std::unique_ptr<StackNode> m_top;
};
