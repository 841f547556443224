/*
 * Keeps one list of words per kind of demo value and hands it out by const reference. Each list is
 * a function-local static, built the first time its function is called and shared by later calls,
 * so nothing has to be set up beforehand and the reference stays good while the program runs. The
 * lists are literals cut at blanks, except the English course titles. Rows are drawn from these
 * lists by a seeded generator, so adding, removing or reordering entries can change the rows a
 * seed gives.
 */
#include "demowords.h"

namespace demo::words {

namespace {

// Splits a blank-separated UTF-8 literal once, on first use.
Words split(const char *words)
{
    Words list;
    // Cutting bytes at a blank never breaks a character: in UTF-8 the bytes of a multi-byte
    // character are all above 0x7F. Adjacent literals are joined without a separator, so each
    // source line but the last ends in a blank; without it, two words would merge. Skipping empty
    // pieces makes a doubled blank harmless.
    for (const QByteArray &word : QByteArray(words).split(' '))
        if (!word.isEmpty())
            list << word;
    return list;
}

} // namespace

const Words &surnames()
{
    static const Words list = split(
        "陳 林 黃 張 李 王 吳 劉 蔡 楊 許 鄭 謝 洪 郭 邱 曾 廖 賴 徐 周 葉 蘇 莊 呂 江 何 蕭 羅 高 "
        "潘 簡 朱 鍾 游 彭 詹 胡 施 沈 余 盧 梁 趙 顏 柯 翁 魏 孫 戴 范 方 宋 鄧 杜 傅 侯 曹 薛 丁");
    return list;
}

const Words &givenNameCharacters()
{
    // Each entry is one character, not a whole name.
    static const Words list = split(
        "志 明 俊 傑 建 宏 家 豪 冠 宇 承 翰 柏 彥 宗 佑 信 安 國 華 文 雅 婷 怡 君 佳 慧 淑 芬 美 "
        "玲 欣 筱 涵 詩 琪 思 穎 秀 英 麗 珍 惠 玉 淳 育 瑋 智 偉 嘉 凱 政 哲 昱 廷 宜 庭 心 瑜 子 "
        "晴 軒 鈺 書 維 德 賢 仁 忠 勇 誠 春 秋 月 雲 如 蓉 鳳 萍 潔 靜 嫻 韻 彬 祥 榮 峰 銘 毅");
    return list;
}

const Words &birthplaces()
{
    static const Words list = split(
        "臺北市 臺北縣 基隆市 桃園縣 新竹市 新竹縣 苗栗縣 臺中市 臺中縣 彰化縣 南投縣 雲林縣 "
        "嘉義市 嘉義縣 臺南市 臺南縣 高雄市 高雄縣 屏東縣 宜蘭縣 花蓮縣 臺東縣 澎湖縣 金門縣");
    return list;
}

const Words &districts()
{
    static const Words list = split(
        "臺北市大安區 臺北市中正區 臺北市信義區 臺北市士林區 臺北市內湖區 臺北縣板橋市 "
        "臺北縣中和市 臺北縣新莊市 基隆市仁愛區 桃園縣桃園市 桃園縣中壢市 新竹市東區 "
        "苗栗縣苗栗市 臺中市西屯區 臺中市北區 彰化縣彰化市 南投縣草屯鎮 雲林縣斗六市 "
        "嘉義市西區 臺南市東區 臺南縣新營市 高雄市苓雅區 高雄市三民區 高雄縣鳳山市 "
        "屏東縣屏東市 宜蘭縣羅東鎮 花蓮縣花蓮市 臺東縣臺東市");
    return list;
}

const Words &roads()
{
    static const Words list = split(
        "中正路 中山路 民生路 民權路 民族路 復興路 建國路 忠孝東路 仁愛路 信義路 和平東路 "
        "光復路 成功路 自由路 文化路 中華路 博愛路 公園路 大同路 三民路 四維路 府前路");
    return list;
}

const Words &roadSections()
{
    static const Words list = split("一段 二段 三段");
    return list;
}

const Words &subjects()
{
    static const Words list = split(
        "資訊管理科 電子工程科 機械工程科 國際貿易科 會計統計科 企業管理科 應用外語科 "
        "電機工程科 土木工程科 化學工程科 餐飲管理科 觀光事業科 幼兒保育科 護理科 美術工藝科");
    return list;
}

const Words &schools()
{
    static const Words list = split(
        "臺北市立大安國民中學 臺北市立中正國民中學 臺北縣立板橋國民中學 桃園縣立中壢國民中學 "
        "新竹市立培英國民中學 臺中市立居仁國民中學 彰化縣立陽明國民中學 嘉義市立北興國民中學 "
        "臺南市立建興國民中學 高雄市立五福國民中學 屏東縣立中正國民中學 宜蘭縣立復興國民中學 "
        "花蓮縣立花崗國民中學 私立延平中學 私立復興高級中學");
    return list;
}

const Words &occupations()
{
    static const Words list = split(
        "商 工 農 公 教 軍 醫 自由業 服務業 家管 工程師 教師 公務員 會計師 司機 護理師 業務員");
    return list;
}

const Words &relations()
{
    // The repeats are weights: with 3 of the 14 entries each, father and mother come up three
    // times as often in an even draw as a relation listed once.
    static const Words list = split("父 母 父 母 父 母 祖父 祖母 伯父 叔叔 姑姑 舅舅 兄 姊");
    return list;
}

const Words &chineseCourses()
{
    static const Words list = split(
        "國文 英文 數學 物理 化學 生物 地理 歷史 公民與道德 體育 音樂 美術 計算機概論 程式設計 "
        "資料結構 資料庫系統 作業系統 計算機網路 電子學 電路學 數位邏輯 微積分 線性代數 統計學 "
        "會計學 經濟學 管理學 行銷學 民法概要 憲法 國際貿易實務 商用英文 日文 德文 法文 "
        "工程數學 機械製圖 熱力學 材料力學 流體力學 自動控制 電機機械 測量學 有機化學 分析化學 "
        "餐飲管理 觀光概論 幼兒發展 護理學 色彩學");
    return list;
}

const Words &englishCourses()
{
    // Listed entry by entry because the titles contain blanks: split would turn "Linear Algebra"
    // into two courses.
    static const Words list = {
        "English Conversation", "Technical Writing", "Calculus", "Linear Algebra",
        "Data Structures", "Operating Systems", "Computer Networks", "Database Systems",
        "Software Engineering", "Digital Logic", "Electronics", "Circuit Theory",
        "Accounting", "Economics", "Marketing", "Business English", "Statistics",
        "Discrete Mathematics", "Physics Laboratory", "Chemistry Laboratory",
    };
    return list;
}

} // namespace demo::words
