// The exit-action list: a small list of objects hung in the ExitChain as one member. Each
// entry's destructor is its action, so emptying the list at the end runs the actions,
// newest first, each once. The timer's restore is the one action in it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tour {

struct ListNode;

// The base object of list entries. Its fields and its first five operations are kept for
// the list's object layout; nothing reads or calls them. Only the destructor is used.
class ListItem {
 public:
  ListItem();
  virtual void Hook1() {}
  virtual void Hook2() {}
  virtual void Hook3() {}
  virtual void Hook4() {}
  virtual bool Accepts(int /*what*/, int /*how*/) { return false; }
  virtual ~ListItem() = default;

  // List objects live in blocks of the program's heap, released with their own size.
  static void* operator new(std::size_t size);
  static void operator delete(void* block, std::size_t size);

  ListNode* Node = nullptr;
  std::uint8_t State = 0;
  std::uint8_t Spare;
  std::uint8_t Enabled = 1;
  std::uint16_t Tag = 0;
};

using ExitActionProc = void (*)();

class ExitAction : public ListItem {
 public:
  explicit ExitAction(ExitActionProc proc) : Proc(proc) {}
  ~ExitAction() override { Proc(); }

  ExitActionProc Proc;
};

struct ListNode {
  ListItem* Obj = nullptr;
  ListNode* Prev = nullptr;  // the next newer node
  ListNode* Next = nullptr;  // the next older node
};

struct ExitListState {
  ListNode* Head = nullptr;
  ListNode* Tail = nullptr;
};

extern ExitListState ExitList;

// Start-up: joins the ExitChain with RunExitActions.
void StartExitList();
void AddExitAction(ExitActionProc proc);
void ClearExitList(ListNode*& head, ListNode*& tail);
void RunExitActions();

}  // namespace tour
