/*
 * Keeps a doubly linked list of heap objects whose destructors do the work at exit. StartExitList
 * must run before AddExitAction, because it resets the list without releasing nodes. Entries are
 * added at the head and emptied from there, after which RunExitActions puts the saved chain
 * handler back.
 */
#include "timing/exit_list.h"

#include <new>

#include "platform/services/memory.h"
#include "platform/services/run_time.h"

namespace tour {

ExitListState ExitList;

namespace {

ExitProcedure savedExitChain = nullptr;

}  // namespace

ListItem::ListItem() = default;

void* ListItem::operator new(std::size_t size) {
  return AllocateBlock(size);
}

void ListItem::operator delete(void* block, std::size_t size) {
  ReleaseBlock(block, size);
}

void StartExitList() {
  ExitList = ExitListState{};
  savedExitChain = ExitChain;
  ExitChain = RunExitActions;
}

void AddExitAction(ExitActionProc proc) {
  auto* node = new (AllocateBlock(sizeof(ListNode))) ListNode{};
  auto* action = new ExitAction(proc);
  node->Obj = action;
  action->Node = node;
  node->Prev = nullptr;
  if (ExitList.Tail == nullptr) {
    ExitList.Head = ExitList.Tail = node;
    node->Next = nullptr;
  } else {
    node->Next = ExitList.Head;
    ExitList.Head->Prev = node;
    ExitList.Head = node;
  }
}

void ClearExitList(ListNode*& head, ListNode*& tail) {
  ListNode* node = head;
  while (node != nullptr) {
    // The link is read first because the node's block is released below.
    ListNode* next = node->Next;
    // The virtual destructor calls Proc, and the sized delete then receives the full ExitAction
    // size.
    delete node->Obj;
    node->Obj = nullptr;
    node->~ListNode();
    ReleaseBlock(node, sizeof(ListNode));
    node = next;
  }
  head = tail = nullptr;
}

void RunExitActions() {
  ClearExitList(ExitList.Head, ExitList.Tail);
  ExitChain = savedExitChain;
}

}  // namespace tour
