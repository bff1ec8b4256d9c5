// Flag twins: every parameter record has a twin class with one int flag per value (1 = the value
// holds, or is to be applied). A fresh twin has every flag 1; edits start from SetAll(0) and set
// the flags of what they changed.
//
// A twin is declared from one list of its flags, so the declaration, SetAll and IsAnySet can never
// disagree about which flags exist:
//   #define MY_FLAGS(FLAG, FLAGS, TWIN, TWINS) FLAG(m_bA) FLAGS(m_bTable, 10) TWIN(COtherData, m_Other)
//   NRV_FLAG_TWIN(CMyData, MY_FLAGS)
// FLAG is one int flag, FLAGS an array of them, TWIN a member twin, TWINS an array of member twins.
#pragma once

#define NRV_TWIN_DECL_FLAG(name) int name;
#define NRV_TWIN_DECL_FLAGS(name, n) int name[n];
#define NRV_TWIN_DECL_TWIN(type, name) type name;
#define NRV_TWIN_DECL_TWINS(type, name, n) type name[n];

#define NRV_TWIN_SET_FLAG(name) name = value;
#define NRV_TWIN_SET_FLAGS(name, n) for (int& flag_ : name) flag_ = value;
#define NRV_TWIN_SET_TWIN(type, name) name.SetAll(value);
#define NRV_TWIN_SET_TWINS(type, name, n) for (type& twin_ : name) twin_.SetAll(value);

#define NRV_TWIN_ANY_FLAG(name) if (name) return 1;
#define NRV_TWIN_ANY_FLAGS(name, n) for (int flag_ : name) if (flag_) return 1;
#define NRV_TWIN_ANY_TWIN(type, name) if (name.IsAnySet()) return 1;
#define NRV_TWIN_ANY_TWINS(type, name, n) for (const type& twin_ : name) if (twin_.IsAnySet()) return 1;

#define NRV_FLAG_TWIN(Class, LIST)                                                                   \
    class Class {                                                                                    \
    public:                                                                                          \
        LIST(NRV_TWIN_DECL_FLAG, NRV_TWIN_DECL_FLAGS, NRV_TWIN_DECL_TWIN, NRV_TWIN_DECL_TWINS)        \
        Class() { SetAll(1); }                                                                       \
        Class(const Class&) = default;                                                               \
        Class& operator=(const Class&) = default;                                                    \
        virtual ~Class() = default;                                                                  \
        /* Every flag, member twins included. */                                                     \
        void SetAll(int value) { LIST(NRV_TWIN_SET_FLAG, NRV_TWIN_SET_FLAGS, NRV_TWIN_SET_TWIN,      \
                                      NRV_TWIN_SET_TWINS) }                                          \
        /* 1 when any flag, member twins included, is nonzero. */                                    \
        int IsAnySet() const {                                                                       \
            LIST(NRV_TWIN_ANY_FLAG, NRV_TWIN_ANY_FLAGS, NRV_TWIN_ANY_TWIN, NRV_TWIN_ANY_TWINS)       \
            return 0;                                                                                \
        }                                                                                            \
    };
