#include "ExportFeed.h"

#include "store/Sqlite.h"

namespace {
constexpr size_t RowsPerBlock = 512;
constexpr size_t BlocksAhead = 4;
} // namespace

TExportFeed::TExportFeed(TSqliteStatement& query, int columns)
    : m_query(query), m_columns(columns), m_worker([this] { Work(); }) {}

TExportFeed::~TExportFeed() {
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_blockTaken.notify_all();
    m_worker.join();
}

void TExportFeed::Work() {
    for (;;) {
        TBlock block;
        try {
            Fill(block);
        } catch (...) {
            // The rows read before the error go out first, as a walk of the cursor would have written them.
            block.Error = std::current_exception();
            block.Last = true;
        }
        const bool last = block.Last;
        {
            std::unique_lock lock(m_mutex);
            m_blockTaken.wait(lock, [this] { return m_stop || m_ready.size() < BlocksAhead; });
            if (m_stop) {
                return;
            }
            m_ready.push_back(std::move(block));
        }
        m_blockRead.notify_one();
        if (last) {
            return;
        }
    }
}

void TExportFeed::Fill(TBlock& block) {
    block.Cells.reserve(RowsPerBlock * size_t(m_columns));
    // Where each cell's text starts, until the bytes stop moving; a first byte gives empty text a place.
    std::vector<size_t> offsets;
    offsets.reserve(block.Cells.capacity());
    block.Text.push_back('\0');
    const auto placeText = [&] {
        for (size_t i = 0; i < block.Cells.size(); ++i) {
            TStoredCell& cell = block.Cells[i];
            if (!cell.Text.isNull()) {
                cell.Text = QByteArrayView(block.Text.data() + offsets[i], cell.Text.size());
            }
        }
    };
    try {
        for (size_t rows = 0; rows < RowsPerBlock; ++rows) {
            if (!m_query.Step()) {
                block.Last = true;
                break;
            }
            for (int c = 0; c < m_columns; ++c) {
                const TStoredCell cell = TStoredCell::Read(m_query, c);
                offsets.push_back(block.Text.size());
                block.Text.insert(block.Text.end(), cell.Text.begin(), cell.Text.end());
                block.Cells.push_back(cell);
            }
        }
    } catch (...) {
        placeText();
        throw;
    }
    placeText();
}

const TStoredCell* TExportFeed::Next() {
    while (m_next >= m_current.Cells.size()) {
        if (m_current.Error) {
            std::rethrow_exception(m_current.Error);
        }
        if (m_current.Last) {
            return nullptr;
        }
        {
            std::unique_lock lock(m_mutex);
            m_blockRead.wait(lock, [this] { return !m_ready.empty(); });
            m_current = std::move(m_ready.front());
            m_ready.pop_front();
        }
        m_blockTaken.notify_one();
        m_next = 0;
    }
    const TStoredCell* row = m_current.Cells.data() + m_next;
    m_next += size_t(m_columns);
    return row;
}
