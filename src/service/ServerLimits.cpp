#include "ServerLimits.h"

#include <openssl/ssl.h>
#include <sys/socket.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// How much of the current request's head one connection has sent. A request's head ends where the
// server routes it (its body is bounded by the handlers) and its answer ends the request.
struct HeadBudget
{
    std::size_t received = 0;
    bool headRead = false;
};

void freeBudget(void *, void *budget, CRYPTO_EX_DATA *, int, long, void *)
{
    delete static_cast<HeadBudget *>(budget);
}

int budgetIndex()
{
    static const int index = SSL_get_ex_new_index(0, nullptr, nullptr, nullptr, freeBudget);
    return index;
}

HeadBudget *budgetOf(const SSL *ssl)
{
    return ssl ? static_cast<HeadBudget *>(SSL_get_ex_data(ssl, budgetIndex())) : nullptr;
}

// Told of every TLS record as it arrives, before its bytes reach the line reader: a head that grows past
// the limit ends the connection, so the reader's next read fails and it lets go of the line.
void countRecord(int writing, int, int contentType, const void *data, std::size_t length, SSL *ssl, void *)
{
    if (writing || contentType != SSL3_RT_HEADER || length < SSL3_RT_HEADER_LENGTH)
        return;
    HeadBudget *budget = budgetOf(ssl);
    if (!budget) {
        budget = new HeadBudget;
        SSL_set_ex_data(ssl, budgetIndex(), budget);
    }
    if (budget->headRead)
        return;
    const auto *header = static_cast<const unsigned char *>(data);
    budget->received += static_cast<std::size_t>(header[3]) << 8 | header[4];
    if (budget->received > ServerLimits::MAX_HEAD_BYTES)
        ::shutdown(SSL_get_fd(ssl), SHUT_RDWR);
}

// cpp-httplib's own pool queues every accepted connection without limit.
class ConnectionPool : public httplib::TaskQueue
{
public:
    ConnectionPool(std::size_t workers, std::size_t waiting) : m_waiting(waiting)
    {
        for (std::size_t i = 0; i < workers; ++i)
            m_threads.emplace_back([this] { work(); });
    }
    ConnectionPool(const ConnectionPool &) = delete;
    ConnectionPool &operator=(const ConnectionPool &) = delete;

    void enqueue(std::function<void()> connection) override
    {
        std::unique_lock lock(m_mutex);
        m_room.wait(lock, [this] { return m_queue.size() < m_waiting; });
        m_queue.push_back(std::move(connection));
        m_work.notify_one();
    }

    void shutdown() override
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_work.notify_all();
        for (std::thread &thread : m_threads)
            thread.join();
    }

private:
    void work()
    {
        for (;;) {
            std::function<void()> connection;
            {
                std::unique_lock lock(m_mutex);
                m_work.wait(lock, [this] { return !m_queue.empty() || m_stopping; });
                if (m_queue.empty())
                    return;
                connection = std::move(m_queue.front());
                m_queue.pop_front();
            }
            m_room.notify_one();
            connection();
        }
    }

    const std::size_t m_waiting;
    std::vector<std::thread> m_threads;
    std::deque<std::function<void()>> m_queue;
    std::mutex m_mutex;
    std::condition_variable m_work;
    std::condition_variable m_room;
    bool m_stopping = false;
};

} // namespace

void ServerLimits::apply(httplib::SSLServer &server, std::size_t workers, std::size_t waiting)
{
    server.set_payload_max_length(MAX_BODY_BYTES);
    SSL_CTX_set_msg_callback(server.ssl_context(), countRecord);
    server.set_pre_routing_handler([](const httplib::Request &request, httplib::Response &) {
        if (HeadBudget *budget = budgetOf(request.ssl))
            budget->headRead = true;
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // Called once a request's answer has gone out, whatever it was.
    server.set_logger([](const httplib::Request &request, const httplib::Response &) {
        if (HeadBudget *budget = budgetOf(request.ssl))
            *budget = HeadBudget{};
    });
    server.new_task_queue = [workers, waiting] { return new ConnectionPool(workers, waiting); };
}
