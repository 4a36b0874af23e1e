#pragma once
// An effect's editor open on a GUI thread of its own and idled there at about 30 Hz, as a host
// shows it while another thread processes. start and stop on one (the controlling) thread; the
// instance and the loader must outlive it.

#include <atomic>
#include <string>
#include <thread>

class CPluginInstance;
class CPluginLoader;

class CIdledEditor
{
public:
    CIdledEditor() = default;
    ~CIdledEditor() { stop(); }
    CIdledEditor(const CIdledEditor&) = delete;
    CIdledEditor& operator=(const CIdledEditor&) = delete;

    // Returns once the editor is open, or with false and a message when it did not open.
    bool start(CPluginInstance& instance, const CPluginLoader& loader, std::string& error);
    // Closes the editor on its thread and waits for that.
    void stop();

private:
    std::thread m_thread;
    std::atomic<bool> m_bStop{false};
};
