#pragma once
// A list of records that other lists may share: each record lives once, on the heap, and
// the lists hold handles to it. The board reads an order line once into m_d_Order_detail
// and hands the same record to its dish and to its order, instead of three copies.
//
// Reads like a sequence of records (iteration, [], front, back give the record itself).
// Copying the list copies its records, so a copy can be changed without touching the
// original; sharing is explicit, through handle() and pushHandle(). Reorder or thin a list
// with stableSort() and eraseIf() (or erase_if): they move handles. A std algorithm that
// swaps elements (std::sort, std::reverse, std::remove_if) would swap the records' contents
// under every list that shares them.
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <vector>

template <class T>
class SharedRecords {
    using Handles = std::vector<std::shared_ptr<T>>;

    template <class Base, class Record>
    class Iter {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = Record*;
        using reference = Record&;

        Iter() = default;
        explicit Iter(Base it) : m_it(it) {}
        template <class B, class R>
        Iter(const Iter<B, R>& other) : m_it(other.base()) {}

        reference operator*() const { return **m_it; }
        pointer operator->() const { return m_it->get(); }
        reference operator[](difference_type n) const { return *m_it[n]; }
        Iter& operator++() { ++m_it; return *this; }
        Iter operator++(int) { Iter old = *this; ++m_it; return old; }
        Iter& operator--() { --m_it; return *this; }
        Iter operator--(int) { Iter old = *this; --m_it; return old; }
        Iter& operator+=(difference_type n) { m_it += n; return *this; }
        Iter& operator-=(difference_type n) { m_it -= n; return *this; }
        friend Iter operator+(Iter a, difference_type n) { return a += n; }
        friend Iter operator+(difference_type n, Iter a) { return a += n; }
        friend Iter operator-(Iter a, difference_type n) { return a -= n; }
        template <class B, class R>
        difference_type operator-(const Iter<B, R>& other) const { return m_it - other.base(); }
        template <class B, class R>
        bool operator==(const Iter<B, R>& other) const { return m_it == other.base(); }
        template <class B, class R>
        auto operator<=>(const Iter<B, R>& other) const { return m_it <=> other.base(); }
        const Base& base() const { return m_it; }

    private:
        Base m_it{};
    };

public:
    using value_type = T;
    using size_type = std::size_t;
    using reference = T&;
    using const_reference = const T&;
    using iterator = Iter<typename Handles::iterator, T>;
    using const_iterator = Iter<typename Handles::const_iterator, const T>;
    using Handle = std::shared_ptr<T>;

    SharedRecords() = default;
    explicit SharedRecords(size_type n)
    {
        for (size_type i = 0; i < n; ++i) m_handles.push_back(std::make_shared<T>());
    }
    SharedRecords(std::initializer_list<T> records)
    {
        m_handles.reserve(records.size());
        for (const T& record : records) push_back(record);
    }
    SharedRecords& operator=(std::initializer_list<T> records) { return *this = SharedRecords(records); }
    SharedRecords(const SharedRecords& other) { copyRecordsOf(other); }
    SharedRecords& operator=(const SharedRecords& other)
    {
        if (this != &other) {
            m_handles.clear();
            copyRecordsOf(other);
        }
        return *this;
    }
    SharedRecords(SharedRecords&&) noexcept = default;
    SharedRecords& operator=(SharedRecords&&) noexcept = default;

    iterator begin() { return iterator(m_handles.begin()); }
    iterator end() { return iterator(m_handles.end()); }
    const_iterator begin() const { return const_iterator(m_handles.begin()); }
    const_iterator end() const { return const_iterator(m_handles.end()); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    size_type size() const { return m_handles.size(); }
    bool empty() const { return m_handles.empty(); }
    void reserve(size_type n) { m_handles.reserve(n); }
    void clear() { m_handles.clear(); }
    void swap(SharedRecords& other) noexcept { m_handles.swap(other.m_handles); }

    T& operator[](size_type i) { return *m_handles[i]; }
    const T& operator[](size_type i) const { return *m_handles[i]; }
    T& at(size_type i) { return *m_handles.at(i); }
    const T& at(size_type i) const { return *m_handles.at(i); }
    T& front() { return *m_handles.front(); }
    const T& front() const { return *m_handles.front(); }
    T& back() { return *m_handles.back(); }
    const T& back() const { return *m_handles.back(); }

    // Records of their own, copied from [first, last).
    template <class It>
    void assign(It first, It last)
    {
        m_handles.clear();
        for (; first != last; ++first) push_back(*first);
    }

    // A record of its own (a copy of `record`).
    void push_back(const T& record) { m_handles.push_back(std::make_shared<T>(record)); }
    void push_back(T&& record) { m_handles.push_back(std::make_shared<T>(std::move(record))); }
    template <class... Args>
    T& emplace_back(Args&&... args)
    {
        m_handles.push_back(std::make_shared<T>(std::forward<Args>(args)...));
        return *m_handles.back();
    }

    // The record at i as a handle another list can share; a shared record appended.
    const Handle& handle(size_type i) const { return m_handles[i]; }
    void pushHandle(Handle record) { m_handles.push_back(std::move(record)); }
    // Position i refers to `record` from now on (the record it referred to is not changed).
    void setHandle(size_type i, Handle record) { m_handles[i] = std::move(record); }

    iterator erase(const_iterator position) { return iterator(m_handles.erase(position.base())); }
    iterator erase(const_iterator first, const_iterator last)
    {
        return iterator(m_handles.erase(first.base(), last.base()));
    }
    // Drops the handles whose record matches; the records themselves stay untouched.
    template <class Predicate>
    size_type eraseIf(Predicate pred)
    {
        const auto removed = std::remove_if(m_handles.begin(), m_handles.end(),
                                            [&](const Handle& h) { return pred(static_cast<const T&>(*h)); });
        const auto n = static_cast<size_type>(m_handles.end() - removed);
        m_handles.erase(removed, m_handles.end());
        return n;
    }
    // Reorders the handles, never the records (other lists keep seeing the same records).
    template <class Less>
    void stableSort(Less less)
    {
        std::stable_sort(m_handles.begin(), m_handles.end(),
                         [&](const Handle& a, const Handle& b) { return less(static_cast<const T&>(*a), static_cast<const T&>(*b)); });
    }

private:
    void copyRecordsOf(const SharedRecords& other)
    {
        m_handles.reserve(other.m_handles.size());
        for (const Handle& h : other.m_handles) m_handles.push_back(std::make_shared<T>(*h));
    }

    Handles m_handles;
};

// std::erase_if for these lists: the handles go, the records stay for whoever shares them.
template <class T, class Predicate>
std::size_t erase_if(SharedRecords<T>& list, Predicate pred)
{
    return list.eraseIf(pred);
}
