#pragma once

#include "Stack.h"

#include <QString>
#include <QVariant>

#include <memory>

// Shadow call stack of selected catalogue, scoring and player operations. A traced operation
// pushes on entry and pops just before it returns; one that fails leaves its entry behind, so
// the stack then shows what was in progress and with which parameters.
class GlobalTracer
{
public:
    GlobalTracer() : m_stack(std::make_unique<Stack>()) {}

    const Stack &functionStack() const { return *m_stack; }

    void newFunctionCalled(const QString &name,
                           std::initializer_list<FunctionCallMetaData::Param> params = {});
    void newFunctionCalled(const QString &name, const QVariant &wholeParams);
    void functionReturning();
    void clearStack();

    // The application's tracer, or none while no application object exists.
    static GlobalTracer *current();
    static void enter(const QString &name, std::initializer_list<FunctionCallMetaData::Param> params = {})
    {
        if (GlobalTracer *t = current())
            t->newFunctionCalled(name, params);
    }
    // For an operation that records, as its parameters, the very map it works on.
    static void enterWithWholeParams(const QString &name, const QVariant &wholeParams)
    {
        if (GlobalTracer *t = current())
            t->newFunctionCalled(name, wholeParams);
    }
    static void leave()
    {
        if (GlobalTracer *t = current())
            t->functionReturning();
    }

    // The presence marker recorded in place of an object parameter.
    static QString marker(bool present, const QString &whenPresent);

    // The application object installs its own tracer for as long as it lives, so that the
    // catalogue reports to it without depending on the application; a test of the rules installs
    // one of its own.
    static void setCurrent(GlobalTracer *tracer);

private:
    std::unique_ptr<Stack> m_stack;
};

// One traced operation: enters on construction and leaves when it goes out of scope, on every
// return. An operation interrupted by an error calls keepEntry() first, so that its entry stays on
// the stack to show what was in progress.
class TracedCall
{
public:
    explicit TracedCall(const QString &name, std::initializer_list<FunctionCallMetaData::Param> params = {})
    {
        GlobalTracer::enter(name, params);
    }
    // For an operation that records, as its parameters, the very map it works on.
    static TracedCall withWholeParams(const QString &name, const QVariant &wholeParams)
    {
        return TracedCall(WholeParams{}, name, wholeParams);
    }
    ~TracedCall()
    {
        if (!m_kept)
            GlobalTracer::leave();
    }
    TracedCall(const TracedCall &) = delete;
    TracedCall &operator=(const TracedCall &) = delete;

    void keepEntry() { m_kept = true; }

private:
    // A tag, so that a braced list of parameters never reads as one whole map.
    struct WholeParams
    {
    };
    TracedCall(WholeParams, const QString &name, const QVariant &wholeParams)
    {
        GlobalTracer::enterWithWholeParams(name, wholeParams);
    }

    bool m_kept = false;
};
