#pragma once

#include "classes/GlobalTracer.h"

// A call tracer of the test's own, the current one while it lives: for the rules that report to the
// tracer, without an application object to own one.
class TracerFixture
{
public:
    TracerFixture() : m_previous(GlobalTracer::current()) { GlobalTracer::setCurrent(&m_tracer); }
    ~TracerFixture() { GlobalTracer::setCurrent(m_previous); }
    TracerFixture(const TracerFixture &) = delete;
    TracerFixture &operator=(const TracerFixture &) = delete;

    GlobalTracer &tracer() { return m_tracer; }

private:
    GlobalTracer m_tracer;
    GlobalTracer *m_previous;
};
