#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// While it lives, file permissions bind the calling thread, and every thread
// it starts meanwhile, even when the tests run as root: the effective
// capabilities that set them aside (reading and writing any file, opening a
// device another holds exclusively) are put away, and taken back at the end.
// Capabilities belong to each thread, so the rest of the process keeps its own.
// A test can so show what a user without the right to a device sees.
class PermissionsApply
{
public:
    PermissionsApply()
    {
        m_ok = ::syscall(SYS_capget, &m_header, m_saved) == 0;
        if (!m_ok)
            return;
        __user_cap_data_struct bound[2] = {m_saved[0], m_saved[1]};
        for (int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_SYS_ADMIN})
            bound[CAP_TO_INDEX(capability)].effective &= ~CAP_TO_MASK(capability);
        m_ok = ::syscall(SYS_capset, &m_header, bound) == 0;
    }

    ~PermissionsApply()
    {
        if (m_ok)
            ::syscall(SYS_capset, &m_header, m_saved);
    }

    PermissionsApply(const PermissionsApply&) = delete;
    PermissionsApply& operator=(const PermissionsApply&) = delete;

    bool ok() const { return m_ok; }

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_ok = false;
};
