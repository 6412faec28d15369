#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// While alive, file and folder modes bind the calling thread even when the tests run as root:
// the capabilities that override them are set aside, and given back after. Capabilities belong
// to a thread, so only work done on this one is bound.
class StrictFileAccess
{
public:
    StrictFileAccess()
    {
        if (syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_bound = syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~StrictFileAccess()
    {
        if (m_bound)
            syscall(SYS_capset, &m_header, m_saved);
    }
    StrictFileAccess(const StrictFileAccess &) = delete;
    StrictFileAccess &operator=(const StrictFileAccess &) = delete;

    bool bound() const { return m_bound; }

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_bound = false;
};
