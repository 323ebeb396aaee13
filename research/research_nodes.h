#pragma once
// The records a research computes and places: one node per model run, and
// the triangles that join the nodes of a slice when both shown axes are
// parameters.

#include <cstdint>
#include <vector>

#include "research/plane_geometry.h"

namespace velmo {

// Node states.
inline constexpr std::uint8_t kNodeComputed = 0;
inline constexpr std::uint8_t kNodeRunFailed = 1;
inline constexpr std::uint8_t kNodeErrorZone = 5;

struct ResultNode {
  ResultNode* Next = nullptr;  // next node in its list
  ResultNode* Link = nullptr;  // next node of the hull ring, or null
  std::uint8_t State = kNodeComputed;
  // Value[i] is axis i (1 .. n); Value[n + 1] keeps the run's value of a
  // replaced criterion. Value[0] is unused.
  std::vector<float> Value;
  // The triangles that have this node as a vertex, each with its other
  // two vertices (the triangulation's index of its edges).
  struct Incident {
    struct Triangle* triangle;
    const ResultNode* first;
    const ResultNode* second;
    std::uint64_t order;
  };
  std::vector<Incident> incident;

  bool placeable() const { return State != kNodeRunFailed && State != kNodeErrorZone; }
};

struct Triangle {
  Triangle* Next = nullptr;  // list order: the newest first
  Triangle* Prev = nullptr;  // for unlinking without a walk
  ResultNode* VertexA = nullptr;
  ResultNode* VertexB = nullptr;
  ResultNode* VertexC = nullptr;
  // Where VertexA, B and C stand on the plane, as the flip test reads them.
  PlanePoint corner[3];
  std::uint8_t Checked = 0;
  std::uint64_t order = 0;  // when it was added: a later one stands nearer the head
  bool removed = false;
  // Where this triangle stands in the `incident` lists of VertexA, B, C.
  std::uint32_t incidentSlot[3] = {0, 0, 0};
};

// A singly linked list of nodes with its head, as the research keeps them.
struct NodeList {
  ResultNode* head = nullptr;

  void push(ResultNode* node) {
    node->Next = head;
    head = node;
  }
  // Unlinks `node` (a member); `before` is its predecessor or null.
  void unlink(ResultNode* node, ResultNode* before) {
    (before ? before->Next : head) = node->Next;
    node->Next = nullptr;
  }
  // Unlinks `node` wherever it stands; false when it is not a member.
  bool remove(ResultNode* node) {
    ResultNode* before = nullptr;
    for (ResultNode* n = head; n; before = n, n = n->Next) {
      if (n == node) {
        unlink(node, before);
        return true;
      }
    }
    return false;
  }
  int count() const {
    int n = 0;
    for (const ResultNode* p = head; p; p = p->Next) ++n;
    return n;
  }
};

}  // namespace velmo
