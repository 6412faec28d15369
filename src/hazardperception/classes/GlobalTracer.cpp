/*
 * Keeps the trace stack, stamping each pushed entry with the coarse clock, and holds the pointer
 * through which the static helpers reach the current tracer. Each push needs one matching pop.
 */
#include "GlobalTracer.h"

#include "DateUtils.h"

using namespace Qt::StringLiterals;

namespace {
GlobalTracer *g_current = nullptr;
} // namespace

QString GlobalTracer::marker(bool present, const QString &whenPresent)
{
    return present ? whenPresent : u"NULL"_s;
}

void GlobalTracer::newFunctionCalled(const QString &name,
                                     std::initializer_list<FunctionCallMetaData::Param> params)
{
    m_stack->push(FunctionCallMetaData(name, params, DateUtils::coarseNowMSecsSinceEpoch()));
}

void GlobalTracer::newFunctionCalled(const QString &name, const QVariant &wholeParams)
{
    m_stack->push(FunctionCallMetaData(name, wholeParams, DateUtils::coarseNowMSecsSinceEpoch()));
}

void GlobalTracer::functionReturning()
{
    m_stack->pop();
}

void GlobalTracer::clearStack()
{
    // Destroys the old stack, so a reference taken earlier from functionStack() must be fetched
    // again.
    m_stack = std::make_unique<Stack>();
}

GlobalTracer *GlobalTracer::current()
{
    return g_current;
}

void GlobalTracer::setCurrent(GlobalTracer *tracer)
{
    g_current = tracer;
}
