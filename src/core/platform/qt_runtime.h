#pragma once

// What a program of the product sets up before its first Qt object exists.
namespace vidarium::platform {

// Call first in main. With MinGW's runtime, a thread's thread_local destructors run after the
// thread's thread_local storage has been freed. Qt keeps the JIT stack of its regular expressions in
// such a variable, so every worker thread that matched with the JIT frees a stale pointer as it
// ends; the fault is caught inside the threads library's key clean-up, which then keeps its lock,
// and the process hangs in its exit. Without the JIT, Qt never touches that variable.
void prepareQtRuntime();

} // namespace vidarium::platform
