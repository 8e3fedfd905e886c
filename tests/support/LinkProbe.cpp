// A program that calls nothing: linked against one library with every
// shared library of the link line recorded, it shows that library's link
// interface (readelf -d lists what it needs).
int main()
{
    return 0;
}
