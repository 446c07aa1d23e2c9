#pragma once
// The list every waiting coroutine sits in: the scheduler's queues, a task's waiters and a
// cancellation token's callbacks. Nodes live inside the waiting coroutine's awaiter, so waiting
// never allocates; a node unlinks itself when it is destroyed, so a coroutine frame torn down
// while it waits can never leave a dangling entry behind.

#include <cstddef>

namespace engine::detail {

class ListNode {
public:
    ListNode() = default;
    ~ListNode() { Unlink(); }
    ListNode(const ListNode&) = delete;
    ListNode& operator=(const ListNode&) = delete;

    [[nodiscard]] bool IsLinked() const { return next_ != this; }

    // Safe on a node that is in no list.
    void Unlink() {
        prev_->next_ = next_;
        next_->prev_ = prev_;
        prev_ = next_ = this;
    }

private:
    friend class IntrusiveList;
    ListNode* prev_ = this;
    ListNode* next_ = this;
};

// Circular with a sentinel: unlinking needs no list pointer, and moving a run of nodes to another
// list costs the same for one node or ten thousand.
class IntrusiveList {
public:
    IntrusiveList() = default;
    ~IntrusiveList() { Clear(); }
    IntrusiveList(const IntrusiveList&) = delete;
    IntrusiveList& operator=(const IntrusiveList&) = delete;

    [[nodiscard]] bool Empty() const { return head_.next_ == &head_; }
    [[nodiscard]] ListNode* Front() const { return Empty() ? nullptr : head_.next_; }
    [[nodiscard]] ListNode* Back() const { return Empty() ? nullptr : head_.prev_; }
    [[nodiscard]] ListNode* Next(const ListNode& node) const { return node.next_ == &head_ ? nullptr : node.next_; }
    [[nodiscard]] ListNode* Prev(const ListNode& node) const { return node.prev_ == &head_ ? nullptr : node.prev_; }

    // A node is in at most one list: pushing moves it.
    void PushBack(ListNode& node) {
        node.Unlink();
        node.prev_ = head_.prev_;
        node.next_ = &head_;
        head_.prev_->next_ = &node;
        head_.prev_ = &node;
    }

    ListNode* PopFront() {
        if (Empty()) return nullptr;
        ListNode* node = head_.next_;
        node->Unlink();
        return node;
    }

    // Moves the nodes from the front up to and including `last` (which must be in this list) to the
    // back of `to`, keeping their order.
    void MoveFrontThrough(ListNode& last, IntrusiveList& to) {
        ListNode* first = head_.next_;
        ListNode* rest = last.next_;
        head_.next_ = rest;
        rest->prev_ = &head_;
        first->prev_ = to.head_.prev_;
        to.head_.prev_->next_ = first;
        last.next_ = &to.head_;
        to.head_.prev_ = &last;
    }

    void MoveAllTo(IntrusiveList& to) {
        if (ListNode* last = Back()) MoveFrontThrough(*last, to);
    }

    // Moves every node of `from` to the front of this list, keeping their order.
    void TakeAllAtFront(IntrusiveList& from) {
        if (from.Empty()) return;
        ListNode* first = from.head_.next_;
        ListNode* last = from.head_.prev_;
        from.head_.next_ = from.head_.prev_ = &from.head_;
        last->next_ = head_.next_;
        head_.next_->prev_ = last;
        head_.next_ = first;
        first->prev_ = &head_;
    }

    [[nodiscard]] std::size_t Size() const {
        std::size_t n = 0;
        for (const ListNode* node = head_.next_; node != &head_; node = node->next_) ++n;
        return n;
    }

    // Leaves every node unlinked; nothing is resumed or destroyed.
    void Clear() {
        while (PopFront()) {}
    }

private:
    ListNode head_;
};

}  // namespace engine::detail
