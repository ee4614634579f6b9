// A class's own singly linked list of its objects, kept through a member
// that points to the next one: appending keeps the order of creation.
#pragma once

template <class T>
void AppendToClassList(T** ppHead, T* pItem, T* T::*pNext)
{
    T** link = ppHead;
    while (*link)
        link = &((*link)->*pNext);
    *link = pItem;
}

template <class T>
void RemoveFromClassList(T** ppHead, T* pItem, T* T::*pNext)
{
    for (T** link = ppHead; *link; link = &((*link)->*pNext)) {
        if (*link == pItem) {
            *link = pItem->*pNext;
            return;
        }
    }
}
