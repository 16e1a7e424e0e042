#pragma once

// Watches the X server of DISPLAY for top-level windows being mapped: the
// moment a window with a given title appears on the screen, as the user sees
// it (under Xvfb there is no window manager, so windows are children of the root).

#include <QElapsedTimer>
#include <QString>

#include <poll.h>
#include <xcb/xcb.h>

class XMapWatch {
public:
    XMapWatch()
    {
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection))
            return;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_connection);
        m_ok = true;
    }
    ~XMapWatch()
    {
        if (m_connection)
            xcb_disconnect(m_connection);
    }
    XMapWatch(const XMapWatch&) = delete;
    XMapWatch& operator=(const XMapWatch&) = delete;

    bool ok() const { return m_ok; }

    // Drops the events of earlier runs.
    void drain()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection))
            free(event);
    }

    // Milliseconds on the timer when a window whose title contains the text
    // was mapped; -1 after the time limit.
    double waitForMap(const QString& title, const QElapsedTimer& since, int limitMs)
    {
        pollfd fd{xcb_get_file_descriptor(m_connection), POLLIN, 0};
        while (since.elapsed() < limitMs) {
            xcb_generic_event_t* event = xcb_poll_for_event(m_connection);
            if (!event) {
                poll(&fd, 1, 5);
                continue;
            }
            const bool mapped = (event->response_type & ~0x80) == XCB_MAP_NOTIFY;
            const double at = double(since.nsecsElapsed()) / 1e6;
            const xcb_window_t window = mapped ? reinterpret_cast<xcb_map_notify_event_t*>(event)->window : 0;
            free(event);
            if (mapped && titleOf(window).contains(title))
                return at;
        }
        return -1;
    }

private:
    QString titleOf(xcb_window_t window)
    {
        const xcb_get_property_cookie_t cookie =
            xcb_get_property(m_connection, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024);
        xcb_get_property_reply_t* reply = xcb_get_property_reply(m_connection, cookie, nullptr);
        if (!reply)
            return {};
        const QString title = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply)),
                                                xcb_get_property_value_length(reply));
        free(reply);
        return title;
    }

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    bool m_ok = false;
};
